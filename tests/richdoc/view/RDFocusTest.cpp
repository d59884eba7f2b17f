// Tab navigation among the items of a viewer placed between two ordinary
// controls of a window: Tab from the control before enters at the first
// focusable item (hyperlinks, an embedded button), moves through them and
// leaves to the control after; Shift+Tab the other way. Enter executes the
// focused hyperlink and the window does not see it; the focus rectangle
// frames every line of the focused link; a focused item far down is
// scrolled into view; a click, a closing menu or a focus from no window
// leaves the items alone; the navigation modes; a document alone in its window with nothing
// focusable does not loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RDRDData.h"
#include "richdoc/core/view/RDWidgetControl.h"
#include "richdoc/core/view/RichDoc.h"

namespace richdoc {
namespace {

constexpr int kNormal = 0;
constexpr int kJump = 4;  // "Jump 1"

// A window that records the keys its controls leave to it.
class KeyWindow : public QWidget {
 public:
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

// Tab (Shift+Tab when backward) pressed in the focused widget, as the
// window system delivers it.
void PressTab(bool backward = false, Qt::KeyboardModifiers extra = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QKeyEvent press(QEvent::KeyPress, backward ? Qt::Key_Backtab : Qt::Key_Tab,
                  (backward ? Qt::ShiftModifier : Qt::NoModifier) | extra);
  QApplication::sendEvent(target, &press);
}

void PressKey(int key) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

// A window with an edit, a viewer and another edit, made in that order
// (their tab order). The document: a link on the first line, a button far
// enough down to need a scroll, then a link at the very end.
class FocusTest : public ::testing::Test {
 protected:
  FocusTest() {
    RegisterWidgetControlClass("TFocusButton", [] {
      auto* b = new QPushButton("Open");
      b->resize(60, 24);
      return b;
    });
    window.resize(360, 300);
    before = new QLineEdit(&window);
    before->setGeometry(10, 5, 200, 24);
    viewer = new TRichDoc(&window);
    viewer->SetBounds(10, 35, 320, 200);
    viewer->SetStyle(&style);
    after = new QLineEdit(&window);
    after->setGeometry(10, 245, 200, 24);
  }
  ~FocusTest() override { UnregisterControlClass("TFocusButton"); }

  void Show() {
    window.show();
    QApplication::setActiveWindow(&window);
  }

  // "Hours: " + link, filler lines, the button, filler lines, the last link.
  void BuildDocument(int fillerLines = 20) {
    viewer->AddText("Hours: ", kNormal, 0);
    linkA = viewer->GetItemCount();
    viewer->AddText("details", kJump, -1);
    AddFiller(fillerLines / 2);
    std::unique_ptr<IRDControl> control = CreateControlByClassName("TFocusButton");
    button = static_cast<QPushButton*>(static_cast<TRDWidgetControl*>(control.get())->Widget());
    control->SetParentHost(viewer);
    buttonItem = viewer->GetItemCount();
    viewer->AddItem("", std::make_unique<TRDControlItemInfo>(&viewer->RDData(), std::move(control), rdvaBaseline));
    AddFiller(fillerLines - fillerLines / 2);
    viewer->AddText("Total: ", kNormal, 0);
    linkB = viewer->GetItemCount();
    viewer->AddText("summary", kJump, -1);
    viewer->Format();
  }

  void AddFiller(int lines) {
    for (int i = 0; i < lines; ++i) viewer->AddText("Line " + std::to_string(i + 1), kNormal, 0);
  }

  const TRDDrawLineInfo& FirstDrawItem(int itemNo) const {
    const TRichDocRDData& d = viewer->RDData();
    return *d.DrawItems()[d.FirstDrawItemOfItem(itemNo)];
  }

  // The item's first draw item lies inside the client area.
  bool Visible(int itemNo) const {
    const TRDDrawLineInfo& line = FirstDrawItem(itemNo);
    const int top = viewer->RDData().GetVOffs();
    return line.Top >= top && line.Bottom() <= top + viewer->ClientHeight();
  }

  int Focused() const { return viewer->RDData().FocusedItem(); }

  TRDStyle style;
  KeyWindow window;
  QLineEdit* before = nullptr;
  TRichDoc* viewer = nullptr;
  QLineEdit* after = nullptr;
  QPushButton* button = nullptr;
  int linkA = -1, buttonItem = -1, linkB = -1;
};

TEST_F(FocusTest, TabWalksThroughLinksAndControlsBetweenTheWindowsControls) {
  BuildDocument();
  Show();
  ASSERT_EQ(viewer->TabNavigation(), rdtnTab);
  before->setFocus();
  ASSERT_TRUE(before->hasFocus());
  ASSERT_EQ(viewer->VPos(), 0);
  ASSERT_FALSE(Visible(linkB));

  // Into the document at its first focusable item; the viewer keeps the
  // keyboard focus and frames the link.
  PressTab();
  EXPECT_TRUE(viewer->hasFocus());
  EXPECT_EQ(Focused(), linkA);
  EXPECT_EQ(viewer->RDData().FocusedData(), &viewer->RDData());
  EXPECT_TRUE(viewer->WantsAllKeys());
  // The embedded button takes the keyboard focus itself.
  PressTab();
  EXPECT_TRUE(button->hasFocus());
  EXPECT_EQ(Focused(), buttonItem);
  EXPECT_TRUE(Visible(buttonItem));
  // Tab in the button goes on to the last link, scrolled into view.
  PressTab();
  EXPECT_TRUE(viewer->hasFocus());
  EXPECT_EQ(Focused(), linkB);
  EXPECT_GT(viewer->VPos(), 0);
  EXPECT_TRUE(Visible(linkB));
  // Past the last item: the control after the document.
  PressTab();
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(Focused(), -1);
  EXPECT_FALSE(viewer->WantsAllKeys());
  // The controls of the document stand with it in the tab order: Tab from
  // the last control wraps to the first, not into the document's button.
  PressTab();
  EXPECT_TRUE(before->hasFocus());

  // Backward from the control after: the last link first.
  after->setFocus();
  PressTab(true);
  EXPECT_TRUE(viewer->hasFocus());
  EXPECT_EQ(Focused(), linkB);
  PressTab(true);
  EXPECT_TRUE(button->hasFocus());
  EXPECT_EQ(Focused(), buttonItem);
  PressTab(true);
  EXPECT_TRUE(viewer->hasFocus());
  EXPECT_EQ(Focused(), linkA);
  EXPECT_TRUE(Visible(linkA));
  PressTab(true);
  EXPECT_TRUE(before->hasFocus());
  EXPECT_EQ(Focused(), -1);
}

TEST_F(FocusTest, ANewLayoutForgetsTheFocusedItemButNotWhereNavigationStands) {
  BuildDocument();
  Show();
  before->setFocus();
  PressTab();
  ASSERT_EQ(Focused(), linkA);
  viewer->Format();
  EXPECT_EQ(Focused(), -1);
  EXPECT_EQ(viewer->RDData().FocusedItemNo(), linkA);
  PressTab();
  EXPECT_TRUE(button->hasFocus());
  // Deselecting forgets both.
  viewer->setFocus();
  viewer->Deselect();
  EXPECT_EQ(Focused(), -1);
  EXPECT_EQ(viewer->RDData().FocusedItemNo(), -1);
}

TEST_F(FocusTest, EnterOnAFocusedLinkRaisesTheJumpAndKeepsTheKeyFromTheWindow) {
  BuildDocument();
  Show();
  viewer->SetFirstJumpNo(10);
  std::vector<int> jumps;
  viewer->OnJump = [&](QObject*, int id) { jumps.push_back(id); };
  before->setFocus();

  PressTab();
  ASSERT_EQ(Focused(), linkA);
  PressKey(Qt::Key_Return);
  EXPECT_EQ(jumps, std::vector<int>{10});
  PressKey(Qt::Key_Escape);
  EXPECT_TRUE(window.keys.empty());
  PressTab();
  PressTab();
  ASSERT_EQ(Focused(), linkB);
  PressKey(Qt::Key_Enter);
  EXPECT_EQ(jumps, (std::vector<int>{10, 11}));

  // Without a focused item Enter and Escape are the window's again.
  viewer->Deselect();
  PressKey(Qt::Key_Return);
  PressKey(Qt::Key_Escape);
  EXPECT_EQ(jumps.size(), 2u);
  EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Escape}));
}

TEST_F(FocusTest, TheFocusRectangleFramesEveryLineOfTheFocusedLink) {
  style.TextStyles()[kNormal].FontName = "Arial";
  style.TextStyles()[kJump].FontName = "Arial";
  viewer->AddText("The employee's hours are listed ", kNormal, 0);
  viewer->AddText("in the weekly details of the time card report", kJump, -1);
  viewer->AddText(" below.", kNormal, -1);
  Show();
  viewer->Format();
  const TRichDocRDData& d = viewer->RDData();
  std::vector<plat::TRect> fragments;
  for (int i = d.FirstDrawItemOfItem(1); i < d.DrawItems().Count() && d.DrawItems()[i]->ItemNo == 1; ++i) {
    const TRDDrawLineInfo& line = *d.DrawItems()[i];
    fragments.emplace_back(line.Left - 1, line.Top - 1, line.Right() + 1, line.Bottom() + 1);
  }
  ASSERT_GE(fragments.size(), 2u) << "the link wraps";
  const QImage plain = viewer->Viewport()->grab().toImage();

  before->setFocus();
  PressTab();
  ASSERT_EQ(Focused(), 1);
  plat::RecordingCanvas canvas;
  viewer->RDData().DrawItemFocusRect(canvas);
  std::vector<plat::TRect> drawn;
  for (const auto& r : canvas.RecordsOf(plat::RecordingCanvas::Op::FocusRect)) drawn.push_back(r.Box);
  EXPECT_EQ(drawn, fragments);

  // On the screen: dotted frames over the document, nothing else changed.
  const QImage focused = viewer->Viewport()->grab().toImage();
  const std::string path = testsupport::OutputDir() + "/richdoc-focus-rect.png";
  ASSERT_TRUE(focused.save(QString::fromStdString(path), "PNG")) << path;
  for (const plat::TRect& r : fragments) {
    int changed = 0;
    for (int x = r.Left; x < r.Right; ++x) changed += plain.pixel(x, r.Top) != focused.pixel(x, r.Top);
    EXPECT_GE(changed, (r.Width() - 1) / 2) << "top edge of a fragment";
  }
  const plat::TRect& first = fragments.front();
  EXPECT_EQ(plain.pixel(first.Left + 3, first.Top + 3), focused.pixel(first.Left + 3, first.Top + 3));

  // Gone again once the focus leaves the items.
  PressTab();
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(viewer->Viewport()->grab().toImage(), plain);
}

TEST_F(FocusTest, AClickAMenuOrAFocusFromNoWindowLeavesTheItemsAlone) {
  BuildDocument();
  Show();
  std::vector<int> jumps;
  viewer->OnJump = [&](QObject*, int id) { jumps.push_back(id); };
  before->setFocus();

  // A click on plain text from the edit: the viewer takes the focus, no
  // item does.
  const TRDDrawLineInfo& text = FirstDrawItem(0);
  auto click = [&](int x, int y) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(x, y), QPointF(viewer->Viewport()->mapToGlobal(QPoint(x, y))), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(viewer->Viewport(), &e);
    }
  };
  click(text.Left + 2, text.Top + 2);
  EXPECT_TRUE(viewer->hasFocus());
  EXPECT_EQ(Focused(), -1);
  // A click on a link focuses it (and follows it).
  const TRDDrawLineInfo& link = FirstDrawItem(linkA);
  click(link.Left + link.Width / 2, link.Top + link.Height / 2);
  EXPECT_EQ(Focused(), linkA);
  EXPECT_EQ(jumps.size(), 1u);

  // A menu closing hands the focus back without moving it.
  QFocusEvent back(QEvent::FocusIn, Qt::PopupFocusReason);
  QApplication::sendEvent(viewer, &back);
  EXPECT_EQ(Focused(), linkA);

  // The focus coming from no window at all moves nothing either.
  viewer->Deselect();
  viewer->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  viewer->setFocus();
  EXPECT_TRUE(viewer->hasFocus());
  EXPECT_EQ(Focused(), -1);
  // The next Tab starts at the first link.
  PressTab();
  EXPECT_EQ(Focused(), linkA);
}

TEST_F(FocusTest, NavigationKeysByMode) {
  viewer->AddText("First ", kNormal, 0);
  viewer->AddText("link", kJump, -1);
  viewer->AddText("Second ", kNormal, 0);
  viewer->AddText("link", kJump, -1);
  viewer->Format();
  Show();

  // Tab: Ctrl+Tab does nothing.
  before->setFocus();
  PressTab();
  ASSERT_EQ(Focused(), 1);
  PressTab(false, Qt::ControlModifier);
  EXPECT_TRUE(viewer->hasFocus());
  EXPECT_EQ(Focused(), 1);

  // Ctrl+Tab: Ctrl+Tab moves through the items, Tab between the controls.
  viewer->SetTabNavigation(rdtnCtrlTab);
  PressTab(false, Qt::ControlModifier);
  EXPECT_EQ(Focused(), 3);
  PressTab(false, Qt::ControlModifier);
  EXPECT_TRUE(after->hasFocus());
  before->setFocus();
  PressTab();
  EXPECT_TRUE(viewer->hasFocus());
  EXPECT_EQ(Focused(), 1);
  PressTab();
  EXPECT_TRUE(after->hasFocus());

  // None: the items are passed over; Ctrl+Alt never navigates.
  viewer->SetTabNavigation(rdtnNone);
  viewer->Deselect();
  before->setFocus();
  PressTab();
  EXPECT_TRUE(viewer->hasFocus());
  EXPECT_EQ(Focused(), -1);
  PressTab();
  EXPECT_TRUE(after->hasFocus());
  viewer->SetTabNavigation(rdtnCtrlTab);
  viewer->setFocus();  // from the edit after, by the program: forward
  ASSERT_EQ(Focused(), 1);
  PressTab(false, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(viewer->hasFocus());
  EXPECT_EQ(Focused(), 1);
}

TEST_F(FocusTest, WithoutFocusableItemsTheDocumentPassesTheFocusOn) {
  AddFiller(3);
  viewer->Format();
  Show();
  before->setFocus();
  // Entering keeps the focus in the viewer (it scrolls by keys); the next
  // Tab leaves.
  PressTab();
  EXPECT_TRUE(viewer->hasFocus());
  PressTab();
  EXPECT_TRUE(after->hasFocus());
  PressTab(true);
  EXPECT_TRUE(viewer->hasFocus());
  PressTab(true);
  EXPECT_TRUE(before->hasFocus());
}

TEST(RDFocus, ADocumentAloneInItsWindowWithNothingFocusableDoesNotLoop) {
  RegisterWidgetControlClass("TNoFocusButton", [] {
    auto* b = new QPushButton("Off");
    b->setFocusPolicy(Qt::NoFocus);  // refuses the focus
    return b;
  });
  TRDStyle style;
  QWidget window;
  window.resize(300, 200);
  auto* viewer = new TRichDoc(&window);
  viewer->SetBounds(0, 0, 300, 200);
  viewer->SetStyle(&style);
  viewer->AddText("Nothing to visit here", kNormal, 0);
  std::unique_ptr<IRDControl> control = CreateControlByClassName("TNoFocusButton");
  control->SetParentHost(viewer);
  viewer->AddItem("", std::make_unique<TRDControlItemInfo>(&viewer->RDData(), std::move(control), rdvaBaseline));
  viewer->Format();
  window.show();
  QApplication::setActiveWindow(&window);
  viewer->setFocus();
  ASSERT_TRUE(viewer->hasFocus());

  for (bool backward : {false, true}) {
    PressTab(backward);
    EXPECT_TRUE(viewer->hasFocus());
    EXPECT_EQ(viewer->RDData().FocusedItem(), -1);
    EXPECT_EQ(viewer->RDData().FocusedItemNo(), -1);
  }
  UnregisterControlClass("TNoFocusButton");
}

}  // namespace
}  // namespace richdoc
