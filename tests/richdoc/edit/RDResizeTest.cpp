// The item resizer: its handles, the frame that follows a dragged handle
// (Shift and Ctrl as a table), the drag through the editor's mouse with the
// resize undone in one step, and a picture with its handles rendered for a
// person to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/edit/editing/RDResize.h"
#include "tests/richdoc/edit/TypingTestSupport.h"

namespace richdoc {
namespace {

using typingtest::TEditFixture;

// A 100 x 50 picture with spacing 1: its draw item is 102 x 52 at (10, 20).
struct TResizerFixture {
  TRDGraphicItemInfo Item{nullptr, std::make_unique<TBitmapGraphic>(plat::TBitmap(100, 50)), rdvaBaseline};
  TRDDrawLineInfo Line;
  TResizerFixture() {
    Line.Left = 10;
    Line.Top = 20;
    Line.Width = 102;
    Line.Height = 52;
  }
};

// Where a handle is drawn, in client coordinates with no scrolling.
plat::TPoint HandleOnScreen(const TRDItemResizer& r, int handle) {
  // DrawnHandlePoint is relative to the draw item's top-left corner, so adding the resizer's
  // Left() and Top() gives the point in client coordinates.
  const plat::TPoint p = r.DrawnHandlePoint(handle);
  return {r.Left() + p.X, r.Top() + p.Y};
}

TEST(RDResizer, HandlesStandInsideTheBoxOrOutsideASmallOne) {
  TResizerFixture f;
  TRDItemResizer r(f.Line, 3, &f.Item);
  // At 102 x 52 the box is big enough, so the handles stand inside it, and the new size starts as
  // the draw item's full size, spacing included.
  EXPECT_FALSE(r.HandlesOutside());
  EXPECT_EQ(r.NewWidth, 102);
  EXPECT_EQ(r.NewHeight, 52);
  // Corners come first, clockwise from the top-left, then the middles of the top, right, bottom
  // and left edges. Inside, each handle sits 3 pixels in from the edges: the right edge's is at
  // 102 - 3 = 99, halfway down at 52 / 2 = 26.
  const std::vector<plat::TPoint> inside = {{3, 3},  {99, 3}, {99, 49}, {3, 49},
                                            {51, 3}, {99, 26}, {51, 49}, {3, 26}};
  for (int h = 0; h < 8; ++h) EXPECT_EQ(r.DrawnHandlePoint(h), inside[static_cast<size_t>(h)]) << h;

  // Lower than 12 pixels: outside.
  TRDDrawLineInfo small = f.Line;
  small.Height = 11;
  TRDItemResizer s(small, 0, &f.Item);
  // Outside, the handles stand 3 pixels beyond the box: the top-left one at (-3, -3), and the
  // bottom one at the height 11 plus 3 = 14, still centred at 51.
  EXPECT_EQ(s.DrawnHandlePoint(0), (plat::TPoint{-3, -3}));
  EXPECT_EQ(s.DrawnHandlePoint(6), (plat::TPoint{51, 14}));
  // A control asks for its handles outside.
  TRDControlItemInfo control(nullptr);
  TRDItemResizer c(f.Line, 0, &control);
  // Even at the full 102 x 52 size, a control's handles go outside: the bottom-right one is at
  // (102 + 3, 52 + 3).
  EXPECT_TRUE(c.HandlesOutside());
  EXPECT_EQ(c.DrawnHandlePoint(2), (plat::TPoint{105, 55}));
}

TEST(RDResizer, FindsTheHandleWithinThreePixelsAndNamesItsCursor) {
  TResizerFixture f;
  TRDItemResizer r(f.Line, 0, &f.Item);
  const plat::TPoint right = HandleOnScreen(r, 5);
  int handle = -1;
  // A handle is hit within 3 pixels on each axis: 3 right and 3 up still finds handle 5, but 4 to
  // the right does not.
  EXPECT_TRUE(r.HandleAtPoint(right.X + 3, right.Y - 3, 0, 0, handle));
  EXPECT_EQ(handle, 5);
  EXPECT_FALSE(r.HandleAtPoint(right.X + 4, right.Y, 0, 0, handle));
  // Scrolled: the point moves with the scroll position.
  EXPECT_TRUE(r.HandleAtPoint(right.X - 7, right.Y - 40, 40, 7, handle));
  EXPECT_EQ(handle, 5);
  // Opposite corners share a diagonal cursor; the top and bottom handles size vertically, and the
  // left and right ones horizontally.
  const std::vector<plat::TCursor> cursors = {plat::crSizeNWSE, plat::crSizeNESW, plat::crSizeNWSE,
                                              plat::crSizeNESW, plat::crSizeNS,   plat::crSizeWE,
                                              plat::crSizeNS,   plat::crSizeWE};
  for (int h = 0; h < 8; ++h) EXPECT_EQ(TRDItemResizer::HandleCursor(h), cursors[static_cast<size_t>(h)]);
  // No handle lies near the client origin, so no drag starts and the resizer stays idle.
  EXPECT_FALSE(r.StartDrag(0, 0, 0, 0));
  EXPECT_FALSE(r.Dragging());
}

struct TDragCase {
  const char* Name;
  int Handle;
  int Dx, Dy;
  plat::TShiftState Shift;
  // The expected frame, relative to the draw item's top-left corner, as left, top, right and
  // bottom: with Ctrl, 20 to the right also moves the left edge to -20, so the width becomes 142.
  plat::TRect Frame;
};

TEST(RDResizer, TheFrameFollowsTheDraggedHandle) {
  const std::vector<TDragCase> table = {
      {"right edge: the width only", 5, 20, 7, 0, {0, 0, 122, 52}},
      {"right edge with Shift: the height follows", 5, 20, 0, plat::ssShift, {0, 0, 122, 61}},
      {"right edge with Ctrl: both sides", 5, 20, 0, plat::ssCtrl, {-20, 0, 122, 52}},
      {"right edge with Ctrl and Shift", 5, 20, 0, plat::ssCtrl | plat::ssShift, {-20, -9, 122, 62}},
      {"halves round to even", 5, 23, 0, plat::ssShift, {0, 0, 125, 62}},
      {"shrinking with Shift follows the dragged edge", 5, -52, 0, plat::ssShift, {0, 0, 50, 25}},
      {"a corner keeps the proportions", 2, 50, 10, 0, {0, 0, 152, 76}},
      {"the top-left corner moves the left and top edges", 0, -10, -40, 0, {-82, -40, 102, 52}},
      {"top edge with Shift: the width follows", 4, 0, -10, plat::ssShift, {0, -10, 124, 52}},
      {"past the opposite edge: 2 pixels", 7, 200, 0, 0, {100, 0, 102, 52}},
      {"past the opposite edge upward", 6, 0, -100, 0, {0, 0, 102, 2}},
      {"Ctrl past the centre: 2 pixels about the centre", 7, 80, 0, plat::ssCtrl, {50, 0, 52, 52}},
  };
  for (const TDragCase& c : table) {
    SCOPED_TRACE(c.Name);
    TResizerFixture f;
    TRDItemResizer r(f.Line, 0, &f.Item);
    const plat::TPoint start = HandleOnScreen(r, c.Handle);
    ASSERT_TRUE(r.StartDrag(start.X, start.Y, 0, 0));
    // Every drag starts from the whole draw item, 102 x 52 at the origin of the item's own
    // coordinates.
    EXPECT_EQ(r.Frame(), (plat::TRect{0, 0, 102, 52}));
    // The mouse moves by (Dx, Dy) from the handle's point. An edge handle ignores the other axis:
    // the first case's Dy of 7 leaves the height at 52.
    r.DragTo(c.Shift, start.X + c.Dx, start.Y + c.Dy, 0, 0);
    EXPECT_EQ(r.Frame(), c.Frame);
    r.FinishDrag();
    EXPECT_FALSE(r.Dragging());
    // After FinishDrag the new size is the frame's, so the left handle dragged 200 past the right
    // edge gives 2 x 52 (left 100, right 102).
    EXPECT_EQ(r.NewWidth, c.Frame.Width());
    EXPECT_EQ(r.NewHeight, c.Frame.Height());
  }
}

TEST(RDResizer, ACancelledDragKeepsTheSize) {
  TResizerFixture f;
  TRDItemResizer r(f.Line, 0, &f.Item);
  const plat::TPoint start = HandleOnScreen(r, 2);
  ASSERT_TRUE(r.StartDrag(start.X, start.Y, 0, 0));
  // The bottom-right corner is dragged 30 right and 30 down, so the frame differs from the start
  // when the drag is cancelled.
  r.DragTo(0, start.X + 30, start.Y + 30, 0, 0);
  r.CancelDrag();
  EXPECT_TRUE(r.Cancelled());
  // After CancelDrag, FinishDrag still runs but keeps the starting 102 x 52.
  r.FinishDrag();
  EXPECT_EQ(r.NewWidth, 102);
  EXPECT_EQ(r.NewHeight, 52);
}

TEST(RDResizer, StandsOnlyOnTheDrawItemItWasMadeFor) {
  TResizerFixture f;
  TRDDrawLines lines;
  auto line = std::make_unique<TRDDrawLineInfo>(f.Line);
  TRDDrawLineInfo* raw = line.get();
  lines.AddLine(std::move(line));
  TRDItemResizer r(*raw, 0, &f.Item);
  EXPECT_TRUE(r.StandsOn(lines));
  // The resizer keeps the geometry it was made with, so moving its draw item down by 5 pixels is
  // enough for StandsOn to answer false.
  raw->Top += 5;
  EXPECT_FALSE(r.StandsOn(lines));
  TRDItemResizer beyond(*raw, 3, &f.Item);
  // Draw item number 3 lies past the single draw item in the list, so this resizer stands on
  // nothing.
  EXPECT_FALSE(beyond.StandsOn(lines));
}

// ---------------------------------------------------------------------------
// Through the editor

// The picture of the document selected as a whole, with its resizer.
TRDItemResizer* SelectPicture(TEditFixture& f, int itemNo) {
  // Offsets 0 to 1 of a non-text item select it whole; the data then hands back its resizer, or
  // null when the picture gets none.
  f.Data().SetSelection(itemNo, 0, itemNo, 1);
  return f.Data().Resizer();
}

struct TEditorDragCase {
  const char* Name;
  int Handle;
  int Dx, Dy;
  plat::TShiftState Shift;
  int Width, Height;  // the picture's display size afterwards
};

TEST(RDResizer, ADragResizesThePictureAndUndoTakesItBackInOneStep) {
  const std::vector<TEditorDragCase> table = {
      {"right edge", 5, 20, 0, 0, 120, 50},
      {"right edge with Shift", 5, 20, 0, plat::ssShift, 120, 59},
      {"bottom-right corner", 2, 50, 0, 0, 150, 74},
      {"left edge with Ctrl", 7, -10, 0, plat::ssCtrl, 120, 50},
      {"bottom edge with Ctrl and Shift", 6, 0, 10, plat::ssCtrl | plat::ssShift, 142, 70},
      {"past the opposite edge", 5, -300, 0, 0, 1, 50},
  };
  for (const TEditorDragCase& c : table) {
    SCOPED_TRACE(c.Name);
    TEditFixture f;
    // The picture is item 1, a paragraph of its own between two text paragraphs.
    f.Load(R"(^"ab"^<pic100x50>^"cd")", 0, 1);
    TRDItemResizer* resizer = SelectPicture(f, 1);
    ASSERT_NE(resizer, nullptr);
    const int hs = f.Data().GetHOffs(), vs = f.Data().GetVOffs();
    const plat::TPoint p = resizer->DrawnHandlePoint(c.Handle);
    // Unlike HandleOnScreen, this subtracts the editor's scroll offsets to get the point the mouse
    // is given.
    const int x = resizer->Left() + p.X - hs, y = resizer->Top() + p.Y - vs;
    f.Data().MouseDown(plat::mbLeft, 0, x, y);
    ASSERT_TRUE(f.Data().Resizer() && f.Data().Resizer()->Dragging());
    // There are two moves with the left button held, halfway and then to the end; the document is
    // checked only against the full offset.
    f.Data().MouseMove(c.Shift | plat::ssLeft, x + c.Dx / 2, y + c.Dy / 2);
    f.Data().MouseMove(c.Shift | plat::ssLeft, x + c.Dx, y + c.Dy);
    f.Data().MouseUp(plat::mbLeft, c.Shift, x + c.Dx, y + c.Dy);
    // The display size is the frame less the 2 pixels of spacing: 20 to the right gives a frame
    // 122 wide and a picture 120 wide.
    EXPECT_EQ(f.Doc(), "^\"ab\"^<pic" + std::to_string(c.Width) + "x" + std::to_string(c.Height) + ">^\"cd\"");
    f.ExpectLayoutAsFull(c.Name);
    // The whole resize is one undo group, so a single PerformUndo restores 100 x 50 and leaves no
    // group behind.
    EXPECT_EQ(f.Data().UndoList().Count(), 1);
    f.Data().UndoList().PerformUndo(f.Data());
    EXPECT_EQ(f.Doc(), R"(^"ab"^<pic100x50>^"cd")");
    EXPECT_EQ(f.Data().UndoList().LastGroupKind(), rdutNone);
    f.ExpectLayoutAsFull(std::string(c.Name) + ": undone");
    f.Data().RedoList().PerformRedo(f.Data());
    EXPECT_EQ(f.Doc(), "^\"ab\"^<pic" + std::to_string(c.Width) + "x" + std::to_string(c.Height) + ">^\"cd\"");
  }
}

TEST(RDResizer, EscDuringADragChangesAndRecordsNothing) {
  TEditFixture f;
  f.Load(R"(^<pic100x50>)", 0, 0);
  TRDItemResizer* resizer = SelectPicture(f, 0);
  ASSERT_NE(resizer, nullptr);
  const plat::TPoint p = resizer->DrawnHandlePoint(2);
  const int x = resizer->Left() + p.X - f.Data().GetHOffs(), y = resizer->Top() + p.Y - f.Data().GetVOffs();
  f.Data().MouseDown(plat::mbLeft, 0, x, y);
  f.Data().MouseMove(plat::ssLeft, x + 40, y + 40);
  // Cancelling answers true while a drag is under way, and false once there is none left to
  // cancel.
  EXPECT_TRUE(f.Data().CancelItemResize());
  EXPECT_FALSE(f.Data().CancelItemResize());
  // The release after the cancel still comes through MouseUp, yet the picture keeps 100 x 50 and
  // no undo group is recorded.
  f.Data().MouseUp(plat::mbLeft, 0, x + 40, y + 40);
  EXPECT_EQ(f.Doc(), R"(^<pic100x50>)");
  EXPECT_EQ(f.Data().UndoList().Count(), 0);
}

TEST(RDResizer, APictureInAReadOnlyParagraphGetsNoHandles) {
  TEditFixture f;
  f.Load(R"(^p2<pic100x50>^"ab")", 1, 1);
  // p2 marks the paragraph read-only, so selecting its picture yields no resizer.
  EXPECT_EQ(SelectPicture(f, 0), nullptr);
}

TEST(RDResizer, RendersAPictureWithItsHandles) {
  TEditFixture f;
  f.Editor->SetBounds(0, 0, 240, 220);
  f.Load(R"(^"A picture with resize handles:"^<pic120x80>+" and one being dragged")", 0, 1);
  // Item 1 is the picture; the caption text is item 0.
  auto* pic = static_cast<TRDGraphicItemInfo*>(f.Data().GetItem(1));
  plat::TBitmap& bitmap = static_cast<TBitmapGraphic*>(pic->Image.get())->MutableBitmap();
  // The bitmap is filled blue with a yellow inset, so the black handles stand out in the saved
  // image.
  bitmap.Canvas().Brush().SetColor(plat::RGB(0x40, 0x90, 0xD0));
  bitmap.Canvas().FillRect(plat::TRect(0, 0, 120, 80));
  bitmap.Canvas().Brush().SetColor(plat::RGB(0xF0, 0xC0, 0x30));
  bitmap.Canvas().FillRect(plat::TRect(20, 20, 100, 60));
  TRDItemResizer* resizer = SelectPicture(f, 1);
  ASSERT_NE(resizer, nullptr);
  const plat::TPoint corner = resizer->DrawnHandlePoint(0);
  const int hx = resizer->Left() + corner.X - f.Data().GetHOffs();
  const int hy = resizer->Top() + corner.Y - f.Data().GetVOffs();

  // grab renders the whole widget with its border, so client coordinates must be shifted to find
  // pixels in it.
  const QImage image = f.Editor->grab().toImage();
  const std::string path = testsupport::OutputDir() + "/richdoc-resize-handles.png";
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  // Half the difference between the widget's width and the client width is taken as the border on
  // each side, the offset from client coordinates to image pixels.
  const int frame = (f.Editor->Width() - f.Editor->ClientWidth()) / 2;
  // A handle's outer square is black.
  const QRgb outer = image.pixel(frame + hx - 3, frame + hy);
  EXPECT_EQ(qRed(outer) + qGreen(outer) + qBlue(outer), 0);

  // A drag shows the dotted frame as well.
  const plat::TPoint p = resizer->DrawnHandlePoint(2);
  const int x = resizer->Left() + p.X - f.Data().GetHOffs(), y = resizer->Top() + p.Y - f.Data().GetVOffs();
  f.Data().MouseDown(plat::mbLeft, 0, x, y);
  f.Data().MouseMove(plat::ssLeft, x + 40, y + 20);
  const QImage dragging = f.Editor->grab().toImage();
  const std::string dragPath = testsupport::OutputDir() + "/richdoc-resize-drag.png";
  ASSERT_TRUE(dragging.save(QString::fromStdString(dragPath), "PNG")) << dragPath;
  // The dotted frame of the drag makes the second grab differ from the first.
  EXPECT_NE(dragging, image);
  // Cancelling before the release leaves the picture at 120 x 80.
  f.Data().CancelItemResize();
  f.Data().MouseUp(plat::mbLeft, 0, x + 40, y + 20);
}

}  // namespace
}  // namespace richdoc
