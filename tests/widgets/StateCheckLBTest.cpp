// The three-state check list box as a control: states kept in the items,
// toggling by mouse and space, row height, drawing.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <vector>

#include "InputScript.h"
#include "TestSupport.h"
#include "platform/draw/QPainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"
#include "widgets/StateCheckLB.h"

using namespace widgets;
using namespace inputscript;

namespace {

// Counts the repaints of check areas.
class CountingListBox : public TStateCheckListBox {
 public:
  using TStateCheckListBox::TStateCheckListBox;
  // Raised by each InvalidateCheckArea call before the base class repaints, so tests can count
  // which state changes redraw a box.
  int invalidations = 0;

 protected:
  void InvalidateCheckArea(int index) override {
    ++invalidations;
    TStateCheckListBox::InvalidateCheckArea(index);
  }
};

// Makes a w by h bitmap filled with one colour, so each check-state image is told apart by colour.
plat::TBitmap Filled(int w, int h, plat::TColor colour) {
  plat::TBitmap bmp(w, h);
  bmp.Canvas().Brush().SetColor(colour);
  bmp.Canvas().FillRect(plat::Rect(0, 0, w, h));
  return bmp;
}

// Builds a 220 by 160 window with the list box at (10, 10) holding Adams, Baker and Clark. It then
// shows the window active and focuses the list box, so key presses reach it.
class StateCheckLBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->resize(220, 160);
    lb = new CountingListBox(window.get());
    lb->setGeometry(10, 10, 200, 140);
    for (const char* name : {"Adams", "Baker", "Clark"}) lb->Items().Add(name);
    ShowActive(window.get());
    lb->setFocus();
  }
  // Three pixels right of the item's offset, vertically centred on the row, which lands inside the
  // check box.
  QPoint BoxPoint(int index) const {
    plat::TRect r = lb->ItemRect(index);
    return QPoint(r.Left + lb->Offset() + 3, (r.Top + r.Bottom) / 2);
  }
  // Skips the offset, one row height and 10 more pixels, so the point lies right of the box, on
  // the text.
  QPoint TextPoint(int index) const {
    plat::TRect r = lb->ItemRect(index);
    return QPoint(r.Left + lb->Offset() + lb->ItemHeight() + 10, (r.Top + r.Bottom) / 2);
  }
  std::unique_ptr<QWidget> window;
  CountingListBox* lb = nullptr;
};

// Reads outside the items give 0, and writes there are ignored without adding items or repainting.
// State 2 reads back as Checked 0 through ItemState, and only real changes repaint, so the two
// changes give two invalidations.
TEST_F(StateCheckLBTest, StatesOutsideTheItemsReadZero) {
  EXPECT_EQ(lb->State(3), 0);
  EXPECT_EQ(lb->State(-1), 0);
  lb->SetState(7, 1);
  EXPECT_EQ(lb->Items().Count(), 3);
  EXPECT_EQ(lb->invalidations, 0);
  lb->SetState(1, 1);
  EXPECT_EQ(lb->State(1), 1);
  EXPECT_EQ(lb->ItemState(1).Checked, 1);
  lb->SetState(1, 2);
  EXPECT_EQ(lb->ItemState(1).Checked, 0);
  EXPECT_EQ(lb->invalidations, 2);
  lb->SetState(1, 2);
  EXPECT_EQ(lb->invalidations, 2) << "the same state repaints nothing";
}

TEST_F(StateCheckLBTest, ClicksOnTheBoxCycleTheState) {
  // Runs the same four clicks with AllowGrayed off and then on. SetState(0, 0) resets item 0, so
  // each pass starts from unchecked.
  for (bool grayed : {false, true}) {
    lb->SetAllowGrayed(grayed);
    lb->SetState(0, 0);
    const int plain[] = {1, 0, 1, 0};
    const int cycle[] = {2, 1, 0, 2};
    for (int i = 0; i < 4; ++i) {
      Click(lb->viewport(), BoxPoint(0));
      EXPECT_EQ(lb->State(0), grayed ? cycle[i] : plain[i]) << "click " << i << " grayed " << grayed;
    }
  }
  // A click on the text selects without toggling.
  lb->SetState(2, 0);
  Click(lb->viewport(), TextPoint(2));
  EXPECT_EQ(lb->ItemIndex(), 2);
  EXPECT_EQ(lb->State(2), 0);
}

TEST_F(StateCheckLBTest, EachPressOfADoubleClickToggles) {
  // Press, release, double-click press, release: the box toggles twice, as
  // two clicks do; on the text a double click changes nothing.
  auto doubleClick = [this](QPoint at) {
    Click(lb->viewport(), at);
    Mouse(lb->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Release(lb->viewport(), at);
  };
  std::vector<plat::TShiftState> downs;
  int doubles = 0;
  // Records the shift state of each mouse-down, so the test can see that the second press of the
  // double click carries ssDouble.
  lb->OnMouseDown = [&](QObject*, plat::TMouseButton, plat::TShiftState shift, int, int) { downs.push_back(shift); };
  lb->OnDblClick = [&](QObject*) { ++doubles; };
  lb->SetState(1, 0);
  doubleClick(BoxPoint(1));
  EXPECT_EQ(lb->State(1), 0);
  EXPECT_EQ(doubles, 1);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[1] & plat::ssDouble, plat::ssDouble);
  lb->SetAllowGrayed(true);
  doubleClick(BoxPoint(1));  // 0 -> 2 -> 1
  EXPECT_EQ(lb->State(1), 1);
  doubleClick(TextPoint(2));
  EXPECT_EQ(lb->State(2), 0);
}

// Space toggles only the selected item 1; item 0 stays at 0.
TEST_F(StateCheckLBTest, SpaceTogglesTheSelectedItem) {
  lb->SetItemIndex(1);
  Key(lb, Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(lb->State(1), 1);
  Key(lb, Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_EQ(lb->State(1), 0);
  EXPECT_EQ(lb->State(0), 0);
}

TEST_F(StateCheckLBTest, StatesFollowTheirItems) {
  lb->SetState(0, 1);  // Adams
  lb->SetState(2, 2);  // Clark
  // Inserting at index 0 moves each state with its item: Adams goes to 1 and Clark to 3.
  lb->Items().Insert(0, "Zeta");
  EXPECT_EQ(lb->State(1), 1);
  EXPECT_EQ(lb->State(3), 2);
  lb->SetSorted(true);  // Adams Baker Clark Zeta
  EXPECT_EQ(lb->Items()[0], "Adams");
  EXPECT_EQ(lb->State(0), 1);
  EXPECT_EQ(lb->State(2), 2);
  EXPECT_EQ(lb->State(3), 0);
  // Deleting Adams at 0 moves Baker and Clark up, each keeping its own state.
  lb->Items().Delete(0);
  EXPECT_EQ(lb->State(0), 0);  // Baker
  EXPECT_EQ(lb->State(1), 2);  // Clark
  // A new item never inherits an old state.
  EXPECT_EQ(lb->Items().Add("adams"), 0);
  EXPECT_EQ(lb->State(0), 0);
  lb->Items().Clear();
  EXPECT_EQ(lb->Items().Add("Baker"), 0);
  EXPECT_EQ(lb->State(0), 0);
  // An item added with its state has it from the start, at its sorted place.
  const int before = lb->invalidations;
  // Abel sorts before Baker and Cole after it, giving indexes 0 and 2. Baker stays at 1 with state
  // 0.
  EXPECT_EQ(lb->Items().Add("Abel", 2), 0);
  EXPECT_EQ(lb->Items().Add("Cole", 1), 2);
  EXPECT_EQ(lb->State(0), 2);
  EXPECT_EQ(lb->State(1), 0);
  EXPECT_EQ(lb->ItemState(2).Checked, 1);
  EXPECT_EQ(lb->invalidations, before) << "a new item has no box to repaint yet";
}

// Measures the text height with the list box font on the screen canvas. With a fixed size the row
// is at least 15, without one it is just the text height. Once all three 20-pixel bitmaps are set,
// the row is at least 22.
TEST_F(StateCheckLBTest, RowHeight) {
  plat::TCanvas& c = plat::ScreenCanvas();
  c.Font().Assign(lb->Font());
  const int text = c.TextHeight(" ");
  EXPECT_EQ(lb->ItemHeight(), std::max(text, 15));
  lb->SetFixedSize(false);
  EXPECT_EQ(lb->ItemHeight(), text);
  lb->SetBmpChecked(Filled(20, 20, plat::clLime));
  lb->SetBmpGrayed(Filled(20, 20, plat::clYellow));
  EXPECT_EQ(lb->ItemHeight(), text) << "two bitmaps are not enough";
  lb->SetBmpUnchecked(Filled(20, 20, plat::clRed));
  EXPECT_EQ(lb->ItemHeight(), std::max(text, 22));
  EXPECT_EQ(lb->ItemRect(1).Height(), lb->ItemHeight());
}

// Paints single rows onto a recording canvas and counts bitmap draws: the bitmaps are drawn only
// once all three are set.
TEST_F(StateCheckLBTest, DrawsFramesOrBitmaps) {
  plat::TRect row(0, 0, 200, lb->ItemHeight());
  auto bitmapsDrawn = [&](int index) {
    plat::RecordingCanvas rc;
    lb->PaintItem(rc, index, row, 0);
    return rc.RecordsOf(plat::RecordingCanvas::Op::Bitmap).size();
  };
  lb->SetBmpChecked(Filled(12, 12, plat::clLime));
  lb->SetBmpGrayed(Filled(12, 12, plat::clYellow));
  EXPECT_EQ(bitmapsDrawn(0), 0u);
  lb->SetBmpUnchecked(Filled(12, 12, plat::clRed));
  EXPECT_EQ(bitmapsDrawn(0), 1u);
  plat::RecordingCanvas rc;
  lb->PaintItem(rc, 1, row, 0);
  std::vector<std::string> texts = rc.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Baker");
  auto t = rc.RecordsOf(plat::RecordingCanvas::Op::Text)[0];
  // The text starts at the offset, plus the 12-pixel bitmap width, plus the offset again.
  EXPECT_EQ(t.Points[0].X, lb->Offset() + 12 + lb->Offset());
  // An assigned OnDrawItem draws alone.
  int drawn = -1;
  // The handler receives index 2, and PaintItem itself records nothing.
  lb->OnDrawItem = [&](QObject*, int index, plat::TRect, TOwnerDrawState) { drawn = index; };
  plat::RecordingCanvas none;
  lb->PaintItem(none, 2, row, 0);
  EXPECT_EQ(drawn, 2);
  EXPECT_TRUE(none.Records().empty());
}

// Grabs the whole control, with one row per state plus an extra unchecked item, and saves the
// image to the test output directory.
TEST_F(StateCheckLBTest, Renders) {
  lb->SetState(0, 0);
  lb->SetState(1, 1);
  lb->SetState(2, 2);
  lb->Items().Add("Davis");
  lb->SetItemIndex(1);
  QImage image = lb->grab().toImage();
  EXPECT_TRUE(image.save(QString::fromStdString(testsupport::OutputDir() + "/state_check_list_box.png")));
  // The selected row is in the selection colour beside the text.
  plat::TRect r = lb->ItemRect(1);
  // Samples 3 pixels in from the right edge and 2 below the top of row 1, shifted by the viewport
  // position, well past the text of the selected row.
  QRgb p = image.pixel(lb->viewport()->x() + r.Right - 3, lb->viewport()->y() + r.Top + 2);
  EXPECT_EQ(plat::RGB(qRed(p), qGreen(p), qBlue(p)), plat::ColorToRGB(plat::clHighlight));
}

}  // namespace
