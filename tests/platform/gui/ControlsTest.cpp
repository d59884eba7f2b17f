// The control base: painting into images and canvases, inherited colour
// and font, input handlers and events, exceptions at the event boundary.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <stdexcept>

#include "platform/core/Messages.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ScreenCursor.h"
#include "platform/draw/RecordingCanvas.h"

namespace plat {
namespace {

// Logs each handler it overrides so the tests can check order and arguments; Paint fills a red
// square from 2 to 5 and writes the caption below it.
class Probe : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::vector<std::string> Log;
  bool ThrowOnDown = false;

 protected:
  void Paint() override {
    Canvas().Brush().SetColor(clRed);
    Canvas().FillRect(Rect(2, 2, 6, 6));
    Canvas().Brush().SetStyle(bsClear);
    Canvas().TextOut(0, 8, Caption());
  }
  // The base MouseDown, which the tests show firing OnMouseDown, runs after the log entry; with
  // ThrowOnDown it is skipped.
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    Log.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y) +
                  ((s & ssDouble) ? " double" : ""));
    if (ThrowOnDown) throw std::runtime_error("Access violation");
    TCustomControl::MouseDown(b, s, x, y);
  }
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    Log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    TCustomControl::MouseUp(b, s, x, y);
  }
  // The base is not called. Setting key to 0 for VK_LEFT consumes it, so that event ends accepted,
  // while 'A' is left to go on to the parent.
  void KeyDown(uint16_t& key, TShiftState shift) override {
    Log.push_back("key " + std::to_string(key) + ((shift & ssShift) ? " shift" : ""));
    if (key == VK_LEFT) key = 0;
  }
  void KeyPress(char& key) override { Log.push_back(std::string("char ") + key); }
  void ColorChanged() override {
    Log.push_back("color");
    TCustomControl::ColorChanged();
  }
  void FontChanged() override {
    Log.push_back("font");
    TCustomControl::FontChanged();
  }
};

// The global point is mapped from the widget point, and the event is delivered at once, before the
// call returns.
void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The corner and (6,6) are blue because the red fill covers only 2 to 5.
TEST(ControlTest, PaintsIntoImagesAndCanvases) {
  Probe c;
  c.SetBounds(0, 0, 20, 20);
  c.SetColor(clBlue);
  QImage img = c.PaintToImage();
  EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);  // erased with Color (QRgb is 0xRRGGBB)
  EXPECT_EQ(img.pixel(3, 3) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(img.pixel(6, 6) & 0xFFFFFF, 0x0000FFu);

  RecordingCanvas rec;
  c.SetCaption("Hi");
  c.PaintTo(rec);
  // Background, red square and caption make three records; the recording canvas takes on the
  // control's font.
  ASSERT_EQ(rec.Records().size(), 3u);
  EXPECT_EQ(rec.Records()[0].Box, Rect(0, 0, 20, 20));  // background
  EXPECT_EQ(rec.Records()[0].Color, clBlue);
  EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"Hi"}));
  EXPECT_EQ(rec.Font(), c.Font());

  c.SetOpaque(true);
  rec.Clear();
  c.PaintTo(rec);
  EXPECT_EQ(rec.Records().size(), 2u);  // no erase
}

// A child follows the parent's colour while ParentColor is set, and each change reaches its
// ColorChanged. Setting its own colour clears ParentColor; SetParentColor(true) takes the parent's
// current colour again. Fonts follow the same rule.
TEST(ControlTest, ColourAndFontComeFromTheParentUntilSet) {
  Probe parent;
  parent.SetColor(0x123456);
  Probe child(&parent);
  EXPECT_TRUE(child.ParentColor());
  EXPECT_EQ(child.Color(), 0x123456);
  parent.SetColor(0x654321);
  EXPECT_EQ(child.Color(), 0x654321);
  EXPECT_EQ(child.Log, (std::vector<std::string>{"color"}));
  child.SetColor(clWhite);
  EXPECT_FALSE(child.ParentColor());
  parent.SetColor(clBlack);
  EXPECT_EQ(child.Color(), clWhite);
  child.SetParentColor(true);
  EXPECT_EQ(child.Color(), clBlack);

  child.Log.clear();
  parent.Font().SetName("Arial");
  EXPECT_TRUE(child.ParentFont());
  EXPECT_EQ(child.Font().Name(), "Arial");
  EXPECT_EQ(child.Log, (std::vector<std::string>{"font"}));
  // Changing any property of the child's font detaches it from the parent's font.
  child.Font().SetSize(12);
  EXPECT_FALSE(child.ParentFont());
  parent.Font().SetName("Courier New");
  EXPECT_EQ(child.Font().Name(), "Arial");
}

TEST(ControlTest, MouseAndKeysReachTheVirtualHandlers) {
  Probe c;
  c.SetBounds(0, 0, 30, 30);
  std::vector<std::string> events;
  c.OnMouseDown = [&](QObject* sender, TMouseButton, TShiftState shift, int x, int y) {
    EXPECT_EQ(sender, &c);
    EXPECT_TRUE(shift & ssLeft);
    events.push_back("OnMouseDown " + std::to_string(x));
  };
  // A press inside captures the mouse; the release at (40,5), outside the 30 × 30 bounds, still
  // reaches MouseUp with that point and ends the capture.
  SendMouse(&c, QEvent::MouseButtonPress, {4, 5}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(c.MouseCapture());
  SendMouse(&c, QEvent::MouseButtonRelease, {40, 5}, Qt::LeftButton, Qt::NoButton);  // released outside
  EXPECT_FALSE(c.MouseCapture());
  // A double click reaches MouseDown with ssDouble and fires OnMouseDown again.
  SendMouse(&c, QEvent::MouseButtonDblClick, {1, 1}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(c.Log, (std::vector<std::string>{"down 0 4,5", "up 40,5", "down 0 1,1 double"}));
  EXPECT_EQ(events, (std::vector<std::string>{"OnMouseDown 4", "OnMouseDown 1"}));

  c.Log.clear();
  // Left with shift is logged as 37 and is consumed because KeyDown sets it to 0; 'A' logs 65,
  // then KeyPress gets 'a'.
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
  QApplication::sendEvent(&c, &left);
  EXPECT_TRUE(left.isAccepted());
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(&c, &a);
  EXPECT_FALSE(a.isAccepted());  // not consumed: goes on to the parent
  EXPECT_EQ(c.Log, (std::vector<std::string>{"key 37 shift", "key 65", "char a"}));
}

TEST(ControlTest, ExceptionsStopAtTheEventBoundaryAndAreReported) {
  RecordingMessageService messages;
  ScopedMessageService scope(&messages);
  Probe c;
  c.ThrowOnDown = true;
  // The exception from MouseDown is caught where the event is delivered, and its text goes to the
  // scoped message service.
  EXPECT_NO_THROW(SendMouse(&c, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton));
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Access violation"}));
}

TEST(ControlTest, EventsFireOnlyWhenAssigned) {
  Probe c;
  // Without OnClick, Click does nothing; once set, the control is passed as sender.
  EXPECT_NO_THROW(c.Click());
  QObject* sender = nullptr;
  c.OnClick = [&](QObject* s) { sender = s; };
  c.Click();
  EXPECT_EQ(sender, &c);
}

// A window that is not a dialog gets the result through the interface.
class ModalWindow : public QWidget, public IModalResultTarget {
 public:
  int Result = -1;
  void SetModalResult(int r) override { Result = r; }
};

TEST(ControlHelpersTest, ModalResultZeroNeverClosesADialog) {
  QDialog dialog;
  Probe button(&dialog);
  dialog.setResult(7);
  // Under a QDialog a result of 0 leaves the dialog's result (7) unchanged, while 2 is set; an
  // IModalResultTarget receives 0 as well.
  SetParentModalResult(&button, 0);
  EXPECT_EQ(dialog.result(), 7);
  SetParentModalResult(&button, 2);
  EXPECT_EQ(dialog.result(), 2);

  ModalWindow window;
  Probe inner(&window);
  SetParentModalResult(&inner, 0);
  EXPECT_EQ(window.Result, 0);
}

TEST(ControlHelpersTest, AcceleratorsKeysAndHooks) {
  // The letter after a single ampersand is the accelerator, without regard to case; "&&" is a
  // literal ampersand, so in "Save && Quit" there is none for 'q'.
  EXPECT_TRUE(IsAccel(u's', "&Save"));
  EXPECT_TRUE(IsAccel(u'S', "Sa&ve && &Quit") == false);
  EXPECT_TRUE(IsAccel(u'v', "Sa&ve && Quit"));
  EXPECT_FALSE(IsAccel(u'q', "Save && Quit"));
  // StripHotkey drops each single ampersand and turns "&&" into one.
  EXPECT_EQ(StripHotkey("Sa&ve && Quit"), "Save & Quit");
  EXPECT_EQ(QtKeyToVirtualKey(Qt::Key_Left), VK_LEFT);
  EXPECT_EQ(QtKeyToVirtualKey(Qt::Key_F2), VK_F2);
  EXPECT_EQ(QtKeyToVirtualKey(Qt::Key_PageDown), VK_NEXT);
  EXPECT_EQ(VirtualKeyToQtKey(VK_SPACE), Qt::Key_Space);

  Probe target;
  // The hook takes the place of the lookup under the pointer; nullptr undoes it. Beep calls the
  // set handler once.
  SetControlAtPointerForTesting([&] { return &target; });
  EXPECT_EQ(ControlAtPointer(), &target);
  SetControlAtPointerForTesting(nullptr);
  int beeps = 0;
  SetBeepHandler([&] { ++beeps; });
  Beep();
  SetBeepHandler(nullptr);
  EXPECT_EQ(beeps, 1);
}

// The screen's cursor stands over every window while its scope lives, made
// from the cursor table as a control's cursor is; scopes nest, and the
// controls' own cursors come back at the end.
TEST(ControlHelpersTest, ScreenCursorScopesNestOverTheControlsCursors) {
  constexpr TCursor kZoomIn = 30102;
  // The id is tied to the cursor resource before use, both for screen scopes and for controls.
  SetScreenCursor(kZoomIn, *CursorResource("RD_ZOOMIN_CURSOR"));
  Probe control;
  control.SetCursor(crIBeam);
  EXPECT_EQ(control.cursor().shape(), Qt::IBeamCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(TScreenCursorScope::Active());
  {
    // A scope without an id shows the wait cursor; an inner scope with kZoomIn shows the bitmap
    // cursor with hot spot (6,6); each closing scope brings back the one before, and the last
    // removes the override.
    TScreenCursorScope busy;
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(TScreenCursorScope::Active());
    {
      TScreenCursorScope picture(kZoomIn);
      EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
      EXPECT_EQ(QApplication::overrideCursor()->hotSpot(), QPoint(6, 6));
    }
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(TScreenCursorScope::Active());
  EXPECT_EQ(control.cursor().shape(), Qt::IBeamCursor);
  // A control can use the same registered id as its own cursor.
  control.SetCursor(kZoomIn);
  EXPECT_EQ(control.cursor().shape(), Qt::BitmapCursor);
}

}  // namespace
}  // namespace plat
