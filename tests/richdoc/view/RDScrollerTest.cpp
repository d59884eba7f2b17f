// The scrolling control: the scroll model (sizes, pages, clamped positions),
// the real scroll bars shown and hidden inside the size update, scroll
// requests from the bars, keys and the wheel, child controls, the frame and
// its theme, the palette record, the in-place editor hooks, and a render.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/gui/Themes.h"
#include "richdoc/core/view/RDScroller.h"

using richdoc::TRDScroller;
using plat::TColor;

namespace {

constexpr int kUnit = 10;

// A scroller that paints a ruled document (a band per 20 pixels, each with
// its line number) at its scroll position, and records what it is asked.
class TestScroller : public TRDScroller {
 public:
  explicit TestScroller(QWidget* parent = nullptr) : TRDScroller(parent) { SetOpaque(true); }

  using TRDScroller::BackgroundVisible;
  using TRDScroller::DefaultPaletteRecord;
  using TRDScroller::KeepVScrollBar;
  using TRDScroller::SetBackgroundVisible;
  using TRDScroller::SetKeepVScrollBar;
  using TRDScroller::SetLineMultiplier;
  using TRDScroller::SetScrollByKeys;

  bool paletteScreen = false;
  int deselects = 0;
  std::vector<plat::TRect> paints;  // clip box of each client painting
  std::vector<int> clientWidthsOnResize;

 protected:
  bool ScreenIsPaletteBased() const override { return paletteScreen; }
  void InplaceDeselect() override { ++deselects; }
  void Resized() override {
    clientWidthsOnResize.push_back(ClientWidth());
    TRDScroller::Resized();
  }
  void Paint() override {
    plat::TCanvas& c = Canvas();
    paints.push_back(c.ClipRect());
    const int top = -VPos() * VerticalScrollUnit();
    const int left = -HPos();
    for (int line = 0; line * 20 + top < ClientHeight(); ++line) {
      const int y = top + line * 20;
      if (y + 20 <= 0) continue;
      c.Brush().SetStyle(plat::bsSolid);
      c.Brush().SetColor(line % 2 ? plat::RGB(0xE8, 0xF0, 0xFF) : plat::clWhite);
      c.FillRect(plat::TRect(0, y, ClientWidth(), y + 20));
      c.Brush().SetColor(plat::RGB(0x40, 0x60, 0xA0));
      c.FillRect(plat::TRect(left + 4, y + 6, left + 12, y + 14));
      c.Brush().SetStyle(plat::bsClear);
      c.Font().SetName("Arial");
      c.Font().SetSize(9);
      c.Font().SetColor(plat::clBlack);
      c.TextOut(left + 18, y + 3, "Line " + std::to_string(line + 1) + " of the ruled document, wider than the window");
    }
  }
};

// A scroller of the given size with its window and, optionally, a document.
std::unique_ptr<TestScroller> MakeScroller(int w = 200, int h = 100) {
  auto s = std::make_unique<TestScroller>();
  s->SetBounds(0, 0, w, h);
  s->HandleNeeded();
  return s;
}

void SendKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

bool SendWheel(QWidget* w, int delta) {
  QWheelEvent e(QPointF(10, 10), QPointF(w->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  e.setAccepted(false);
  QCoreApplication::sendEvent(w, &e);
  return e.isAccepted();
}

TColor PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return plat::RGB(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace

TEST(RDScroller, StartsWithThePublishedDefaultsAndGetsItsUnitWithTheWindow) {
  TestScroller s;
  EXPECT_TRUE(s.UseXPThemes());
  EXPECT_TRUE(s.TabStop());
  EXPECT_TRUE(s.Tracking());
  EXPECT_TRUE(s.VScrollVisible());
  EXPECT_TRUE(s.HScrollVisible());
  EXPECT_EQ(s.BorderStyle(), plat::bsNone);
  EXPECT_EQ(s.WheelStep(), 2);
  EXPECT_EQ(s.BorderWidth(), 0);
  EXPECT_EQ(s.DoInPaletteMode(), richdoc::rdpaCreateCopies);
  EXPECT_FALSE(s.HandleAllocated());
  EXPECT_EQ(s.VerticalScrollUnit(), 1);
  s.SetBounds(0, 0, 120, 80);
  EXPECT_EQ(s.ClientWidth(), 120);  // no border, no bars
  EXPECT_EQ(s.ClientHeight(), 80);
  // Nothing scrolls without a window.
  s.UpdateScrollBars(500, 500, true, true);
  EXPECT_EQ(s.YSize(), 0);
  s.HandleNeeded();
  EXPECT_EQ(s.VerticalScrollUnit(), kUnit);
  EXPECT_TRUE(s.ThemeOpen());
  // A unit below one pixel is refused (pages are counted by dividing by it).
  s.SetVerticalScrollUnit(0);
  EXPECT_EQ(s.VerticalScrollUnit(), kUnit);
  s.SetVerticalScrollUnit(4);
  EXPECT_EQ(s.VerticalScrollUnit(), 4);
}

TEST(RDScroller, UpdateScrollBarsClampsPositionsToMaxMinusPagePlusOne) {
  const int bar = TestScroller().VScrollBarWidth();
  ASSERT_GT(bar, 0);
  struct Case {
    const char* what;
    bool vVisible;
    int xSize, ySize;  // pixels, units
    int hRequest, vRequest;
    int hPos, vPos;
    bool hShown, vShown;
    int clientWidth, clientHeight;
  };
  // Client 200 x 100, unit 10: a page is 10 units high and 200 pixels wide
  // (measured before the vertical bar, which the horizontal page does not
  // see until the next update).
  const Case cases[] = {
      {"smaller than the client", true, 150, 5, 30, 3, 0, 0, false, false, 200, 100},
      {"exactly the client", true, 200, 10, 30, 3, 0, 0, false, false, 200, 100},
      {"one unit taller", true, 200, 11, 0, 7, 0, 1, false, true, 200 - bar, 100},
      {"taller", true, 150, 30, 0, 100, 0, 20, false, true, 200 - bar, 100},
      {"wider and taller", true, 400, 30, 1000, 100, 200, 30 - (100 - bar) / kUnit, true, true, 200 - bar, 100 - bar},
      {"taller, vertical bar off", false, 150, 30, 0, 100, 0, 20, false, false, 200, 100},
      {"negative request", true, 400, 30, -5, -5, 0, 0, true, true, 200 - bar, 100 - bar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = MakeScroller();
    s->SetVScrollVisible(c.vVisible);
    s->UpdateScrollBars(c.xSize, c.ySize, true, true);
    s->ScrollToH(c.hRequest);
    s->ScrollToV(c.vRequest, true);
    EXPECT_EQ(s->HPos(), c.hPos);
    EXPECT_EQ(s->VPos(), c.vPos);
    EXPECT_EQ(s->HScrollBarShown(), c.hShown);
    EXPECT_EQ(s->VScrollBarShown(), c.vShown);
    EXPECT_EQ(s->ClientWidth(), c.clientWidth);
    EXPECT_EQ(s->ClientHeight(), c.clientHeight);
    EXPECT_EQ(s->XSize(), c.xSize);
    EXPECT_EQ(s->YSize(), c.ySize);
    EXPECT_EQ(s->VMax(), c.ySize - 1);
    if (c.vShown) {
      // The real bar holds the same range and position.
      EXPECT_EQ(s->VScrollBar()->value(), c.vPos);
      EXPECT_EQ(s->VScrollBar()->maximum(), c.ySize - s->VPage());
      EXPECT_EQ(s->VScrollBar()->pageStep(), s->VPage());
    }
  }

  // A smaller document pulls the stored positions back at once.
  auto s = MakeScroller();
  s->UpdateScrollBars(400, 30, true, true);
  s->ScrollToH(1000);
  s->ScrollToV(100, true);
  s->UpdateScrollBars(300, 20, true, true);
  EXPECT_EQ(s->HPage(), 200 - bar);  // now measured with the vertical bar
  EXPECT_EQ(s->HPos(), 300 - (200 - bar));
  EXPECT_EQ(s->VPos(), 20 - (100 - bar) / kUnit);
  s->UpdateScrollBars(100, 4, true, true);
  EXPECT_EQ(s->HPos(), 0);
  EXPECT_EQ(s->VPos(), 0);
  EXPECT_FALSE(s->VScrollBarShown());
  EXPECT_FALSE(s->HScrollBarShown());
}

TEST(RDScroller, ScrollBarsAppearInsideTheSizeUpdateWithTheFinalClientWidth) {
  auto s = MakeScroller();  // never shown: the layout does not wait for it
  const int bar = s->VScrollBarWidth();
  std::vector<int> seen;
  s->OnResize = [&](QObject*) {
    seen.push_back(s->ClientWidth());
    s->UpdateScrollBars(50, 2, true, true);  // a format inside: ignored while the update runs
  };
  s->UpdateScrollBars(150, 50, true, true);
  ASSERT_EQ(seen, std::vector<int>{200 - bar});
  EXPECT_EQ(s->ClientWidth(), 200 - bar);
  EXPECT_EQ(s->YSize(), 50);
  EXPECT_TRUE(s->VScrollBarShown());
  EXPECT_FALSE(s->VScrollBar()->isHidden());
  EXPECT_EQ(s->VScrollBar()->geometry(), QRect(200 - bar, 0, bar, 100));
  EXPECT_EQ(s->Viewport()->geometry(), QRect(0, 0, 200 - bar, 100));

  // Unchanged bars: no resize. Gone again: the full width, reported.
  s->UpdateScrollBars(150, 40, true, true);
  EXPECT_EQ(seen.size(), 1u);
  s->UpdateScrollBars(150, 8, true, true);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen.back(), 200);
  EXPECT_TRUE(s->VScrollBar()->isHidden());

  // The keep-visible flag disables the unneeded bar instead of hiding it,
  // when the update asks for a redraw.
  s->OnResize = nullptr;
  s->SetKeepVScrollBar(true);
  s->UpdateScrollBars(150, 8, true, true);
  EXPECT_TRUE(s->VScrollBarShown());
  EXPECT_FALSE(s->VScrollBar()->isEnabled());
  EXPECT_EQ(s->ClientWidth(), 200 - bar);
  s->UpdateScrollBars(150, 8, false, true);
  EXPECT_FALSE(s->VScrollBarShown());
  // A new window clears the flag (the window style sets it again).
  s->SetKeepVScrollBar(true);
  s->RecreateWnd();
  EXPECT_FALSE(s->KeepVScrollBar());
}

TEST(RDScroller, HidingTheBarsThroughThePropertiesTakesTheirRoomBack) {
  auto s = MakeScroller();
  const int bar = s->VScrollBarWidth();
  s->UpdateScrollBars(400, 50, true, true);
  s->ScrollToV(20, true);
  ASSERT_EQ(s->ClientWidth(), 200 - bar);
  s->SetVScrollVisible(false);
  EXPECT_FALSE(s->VScrollBarShown());
  EXPECT_EQ(s->ClientWidth(), 200);
  EXPECT_EQ(s->VPos(), 20);  // the position stays within the document
  s->SetHScrollVisible(false);
  EXPECT_FALSE(s->HScrollBarShown());
  EXPECT_EQ(s->ClientHeight(), 100);
  s->SetVScrollVisible(true);
  EXPECT_TRUE(s->VScrollBarShown());
  EXPECT_EQ(s->VScrollBar()->value(), 20);
}

TEST(RDScroller, ThumbDragScrollsWhileMovingOnlyWithTracking) {
  for (bool tracking : {true, false}) {
    SCOPED_TRACE(tracking ? "tracking" : "no tracking");
    auto s = MakeScroller();
    s->SetTracking(tracking);
    s->UpdateScrollBars(150, 50, true, true);
    int scrolled = 0;
    s->OnVScrolled = [&](QObject* sender) {
      EXPECT_EQ(sender, s.get());
      ++scrolled;
    };
    QScrollBar* bar = s->VScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(7);
    bar->setSliderPosition(12);
    EXPECT_EQ(s->VPos(), tracking ? 12 : 0);
    EXPECT_EQ(scrolled, tracking ? 2 : 0);
    bar->setSliderDown(false);  // released: the thumb's place counts
    EXPECT_EQ(s->VPos(), 12);
    EXPECT_EQ(bar->value(), 12);
    EXPECT_EQ(scrolled, tracking ? 2 : 1);
  }
}

TEST(RDScroller, ScrollBarActionsBecomeScrollRequests) {
  struct Case {
    const char* what;
    bool vertical;
    QAbstractSlider::SliderAction action;
    int multiplier;
    int expected;  // from vertical 20 units / horizontal 100 pixels
  };
  // Client 200 - bar wide, 100 - bar high; document 600 x 60 units.
  auto probe = MakeScroller();
  const int bar = probe->VScrollBarWidth();
  const int vPage = (100 - bar) / kUnit;
  const Case cases[] = {
      {"line down", true, QAbstractSlider::SliderSingleStepAdd, 1, 21},
      {"line up", true, QAbstractSlider::SliderSingleStepSub, 1, 19},
      {"line down, multiplier 3", true, QAbstractSlider::SliderSingleStepAdd, 3, 23},
      {"page down", true, QAbstractSlider::SliderPageStepAdd, 1, 20 + vPage},
      {"page up", true, QAbstractSlider::SliderPageStepSub, 1, 20 - vPage},
      {"top", true, QAbstractSlider::SliderToMinimum, 1, 0},
      {"bottom", true, QAbstractSlider::SliderToMaximum, 1, 60 - vPage},
      {"line right: one vertical unit", false, QAbstractSlider::SliderSingleStepAdd, 1, 100 + kUnit},
      {"line left, multiplier 2", false, QAbstractSlider::SliderSingleStepSub, 2, 100 - 2 * kUnit},
      {"page right: the client width", false, QAbstractSlider::SliderPageStepAdd, 1, 100 + 200 - bar},
      {"page left", false, QAbstractSlider::SliderPageStepSub, 1, 0},
      {"right end", false, QAbstractSlider::SliderToMaximum, 1, 600 - 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = MakeScroller();
    s->UpdateScrollBars(600, 60, true, true);
    s->ScrollToV(20, true);
    s->ScrollToH(100);
    s->SetLineMultiplier(c.multiplier);
    QScrollBar* qbar = c.vertical ? s->VScrollBar() : s->HScrollBar();
    qbar->triggerAction(c.action);
    EXPECT_EQ(c.vertical ? s->VPos() : s->HPos(), c.expected);
    EXPECT_EQ(qbar->value(), c.expected);
    EXPECT_EQ(c.vertical ? s->HPos() : s->VPos(), c.vertical ? 100 : 20);
  }
  // A value given to the bar from outside (its menu's "scroll here").
  auto s = MakeScroller();
  s->UpdateScrollBars(600, 60, true, true);
  s->VScrollBar()->setValue(15);
  EXPECT_EQ(s->VPos(), 15);
  s->HScrollBar()->setValue(1000);
  EXPECT_EQ(s->HPos(), 400);
  EXPECT_EQ(s->HScrollBar()->value(), 400);
}

TEST(RDScroller, KeysScrollUnlessTurnedOff) {
  auto probe = MakeScroller();
  const int vPage = (100 - probe->HScrollBarHeight()) / kUnit;
  struct Case {
    int key;
    int hPos, vPos;
  };
  const Case cases[] = {
      {Qt::Key_PageDown, 100, 20 + vPage}, {Qt::Key_PageUp, 100, 20 - vPage}, {Qt::Key_End, 100, 60 - vPage},
      {Qt::Key_Home, 100, 0},              {Qt::Key_Down, 100, 21},           {Qt::Key_Up, 100, 19},
      {Qt::Key_Right, 100 + kUnit, 20},    {Qt::Key_Left, 100 - kUnit, 20},   {Qt::Key_A, 100, 20},
  };
  for (bool byKeys : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.key) + (byKeys ? " by keys" : " keys off"));
      auto s = MakeScroller();
      s->SetScrollByKeys(byKeys);
      s->UpdateScrollBars(600, 60, true, true);
      s->ScrollToV(20, true);
      s->ScrollToH(100);
      SendKey(s.get(), c.key);
      EXPECT_EQ(s->HPos(), byKeys ? c.hPos : 100);
      EXPECT_EQ(s->VPos(), byKeys ? c.vPos : 20);
    }
  }
}

TEST(RDScroller, WheelNotchScrollsWheelStepTimesTheSystemLinesOverThree) {
  struct Case {
    int wheelStep, lines, delta;
    int vPos;  // from 20
    bool handled;
  };
  const Case cases[] = {
      {2, 3, -120, 22, true},  // one notch down: 2 units
      {2, 3, 120, 18, true},   // up
      {2, 1, -120, 21, true},  // 2 x 1 / 3 = 0.67 rounds to 1
      {1, 1, -120, 20, true},  // 0.33 rounds to 0: handled, nothing moves
      {5, 2, -240, 26, true},  // 3.33 rounds to 3, two notches
      {2, 3, -60, 20, true},   // half a notch waits for the other half
      {0, 3, -120, 20, false},
  };
  const int savedLines = QApplication::wheelScrollLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wheelStep) + " x " + std::to_string(c.lines) + " delta " + std::to_string(c.delta));
    QApplication::setWheelScrollLines(c.lines);
    auto s = MakeScroller();
    s->UpdateScrollBars(150, 60, true, true);
    s->ScrollToV(20, true);
    s->SetWheelStep(c.wheelStep);
    EXPECT_EQ(SendWheel(s->Viewport(), c.delta), c.handled);
    EXPECT_EQ(s->VPos(), c.vPos);
  }
  // Two halves make a notch; the wheel over a scroll bar scrolls the same.
  QApplication::setWheelScrollLines(3);
  auto s = MakeScroller();
  s->UpdateScrollBars(150, 60, true, true);
  SendWheel(s->Viewport(), -60);
  SendWheel(s->Viewport(), -60);
  EXPECT_EQ(s->VPos(), 2);
  EXPECT_TRUE(SendWheel(s->VScrollBar(), -120));
  EXPECT_EQ(s->VPos(), 4);
  EXPECT_EQ(s->VScrollBar()->value(), 4);
  QApplication::setWheelScrollLines(savedLines);
}

// Part notches add up in one direction only: turning the wheel the other
// way drops what was left over.
TEST(RDScroller, WheelTurnedTheOtherWayDropsTheLeftoverPart) {
  struct Case {
    std::vector<int> deltas;
    int vPos;  // from 20, 2 units a notch
  };
  const Case cases[] = {
      {{-60, 120}, 18},       // half down, then a full notch up: up
      {{60, -120}, 22},       // and the other way round
      {{-60, 60}, 20},        // half down, half up: nothing
      {{-60, 60, 60}, 18},    // then the other half up: a notch up
      {{-90, 30, -90}, 20},   // never a whole notch in one direction
      {{-180, 120}, 20},      // a notch and a half down, a notch up
      {{-60, -30, -30}, 22},  // parts in one direction add up
  };
  const int savedLines = QApplication::wheelScrollLines();
  QApplication::setWheelScrollLines(3);
  for (const Case& c : cases) {
    auto s = MakeScroller();
    s->UpdateScrollBars(150, 60, true, true);
    s->ScrollToV(20, true);
    for (int delta : c.deltas) SendWheel(s->Viewport(), delta);
    EXPECT_EQ(s->VPos(), c.vPos) << ::testing::PrintToString(c.deltas);
  }
  QApplication::setWheelScrollLines(savedLines);
}

TEST(RDScroller, ScrolledEventsFollowEveryChangeAndOnlyChanges) {
  auto s = MakeScroller();
  s->UpdateScrollBars(600, 60, true, true);
  int v = 0, h = 0;
  s->OnVScrolled = [&](QObject*) { ++v; };
  s->OnHScrolled = [&](QObject*) { ++h; };
  s->ScrollToV(5, true);
  s->ScrollToV(6, false);
  s->ScrollToPixelV(75);  // position 7
  s->ScrollToPixelVRedraw(79);  // still 7: nothing
  s->ScrollToV(7, true);
  EXPECT_EQ(s->VPos(), 7);
  EXPECT_EQ(v, 3);
  s->ScrollToH(30);
  s->ScrollToH(30);
  EXPECT_EQ(h, 1);
  s->Perform(plat::WM_HSCROLL, plat::MakeWParam(plat::SB_THUMBPOSITION, 44));
  s->Perform(plat::WM_VSCROLL, plat::MakeWParam(plat::SB_THUMBTRACK, 9));
  EXPECT_EQ(s->HPos(), 44);
  EXPECT_EQ(s->VPos(), 9);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(v, 4);
  s->SetTracking(false);
  s->Perform(plat::WM_VSCROLL, plat::MakeWParam(plat::SB_THUMBTRACK, 3));
  EXPECT_EQ(s->VPos(), 9);
  // Cleared positions are not a scroll.
  s->ResetScrollPos();
  EXPECT_EQ(s->VPos(), 0);
  EXPECT_EQ(s->HPos(), 0);
  EXPECT_EQ(v, 4);
}

TEST(RDScroller, ChildControlsKeepTheirDocumentTopWhileTheirTopIsClamped) {
  auto s = MakeScroller();
  s->UpdateScrollBars(600, 10000, true, true);
  auto* farCtl = new QWidget(s->Viewport());
  farCtl->setGeometry(5, 0, 20, 20);
  TRDScroller::SetControlDocTop(farCtl, 50000);
  TRDScroller::RestoreControlTop(farCtl);
  EXPECT_EQ(farCtl->y(), 10000);
  EXPECT_EQ(TRDScroller::ControlDocTop(farCtl), 50000);
  auto* above = new QWidget(s->Viewport());
  TRDScroller::SetControlDocTop(above, -20000);
  TRDScroller::RestoreControlTop(above);
  EXPECT_EQ(above->y(), -10000);
  auto* nearCtl = new QWidget(s->Viewport());
  nearCtl->setGeometry(30, 40, 20, 20);  // never given a document top: its Top is one

  s->ScrollToV(3, false);  // without redraw the controls still follow
  EXPECT_EQ(TRDScroller::ControlDocTop(farCtl), 49970);
  EXPECT_EQ(farCtl->y(), 10000);
  EXPECT_EQ(nearCtl->y(), 10);
  EXPECT_EQ(TRDScroller::ControlDocTop(nearCtl), 10);
  s->ScrollToPixelVRedraw(50000 - 40);  // the farCtl control comes into view
  EXPECT_EQ(TRDScroller::ControlDocTop(farCtl), 40);
  EXPECT_EQ(farCtl->y(), 40);
  s->ScrollToH(15);
  EXPECT_EQ(farCtl->x(), 5 - 15);
  EXPECT_EQ(farCtl->y(), 40);
  EXPECT_EQ(above->y(), -10000);
}

TEST(RDScroller, ScrollingMovesPixelsUnlessTheBackgroundIsVisible) {
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background visible" : "plain");
    auto s = MakeScroller();
    s->SetVScrollVisible(true);
    s->SetHScrollVisible(false);
    s->show();
    s->UpdateScrollBars(150, 60, true, true);
    s->SetBackgroundVisible(background);
    QCoreApplication::processEvents();
    auto* child = new QWidget(s->Viewport());
    child->setGeometry(10, 50, 10, 10);
    child->show();
    s->paints.clear();
    s->ScrollToV(2, true);
    QCoreApplication::processEvents();
    ASSERT_FALSE(s->paints.empty());
    const plat::TRect whole(0, 0, s->ClientWidth(), 100);
    const plat::TRect uncovered(0, 80, s->ClientWidth(), 100);
    const plat::TRect childArea(10, 30, 20, 60);  // where it was and is
    auto inside = [](const plat::TRect& r, const plat::TRect& box) {
      return r.Left >= box.Left && r.Top >= box.Top && r.Right <= box.Right && r.Bottom <= box.Bottom;
    };
    bool sawExpected = false;
    for (const plat::TRect& r : s->paints) {
      if (r == (background ? whole : uncovered)) sawExpected = true;
      // Beyond that only what the moved child control uncovered.
      else
        EXPECT_TRUE(inside(r, childArea))
            << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
    // With the background visible everything is drawn again; otherwise only
    // what the move uncovered.
    EXPECT_TRUE(sawExpected);
    EXPECT_EQ(child->y(), 30);
    // What shows is the document at its new place either way.
    const QImage shown = s->PaintToImage();
    EXPECT_EQ(PixelAt(shown, 8, 10), plat::RGB(0x40, 0x60, 0xA0));  // line 2's mark, 20 pixels up
  }
}

TEST(RDScroller, FrameIsTheSystemEdgeOrTheThemedEditFrame) {
  auto s = MakeScroller(120, 80);
  s->SetUseXPThemes(false);
  s->SetBorderStyle(plat::bsSingle);
  EXPECT_EQ(s->ClientWidth(), 116);
  EXPECT_EQ(s->ClientHeight(), 76);
  EXPECT_EQ(s->Viewport()->geometry(), QRect(2, 2, 116, 76));
  EXPECT_FALSE(s->ThemeOpen());
  QImage image = s->PaintToImage();
  EXPECT_EQ(PixelAt(image, 0, 0), plat::ColorToRGB(plat::clBtnShadow));
  EXPECT_EQ(PixelAt(image, 1, 1), plat::ColorToRGB(plat::cl3DDkShadow));
  EXPECT_EQ(PixelAt(image, 119, 79), plat::ColorToRGB(plat::clBtnHighlight));
  EXPECT_EQ(PixelAt(image, 118, 78), plat::ColorToRGB(plat::cl3DLight));
  const QImage classic = image;

  // The theme: opened with the window option, the frame drawn again by the
  // style; the client area keeps its place.
  s->SetUseXPThemes(true);
  EXPECT_TRUE(s->ThemeOpen());
  image = s->PaintToImage();
  EXPECT_NE(image.copy(0, 0, 120, 2), classic.copy(0, 0, 120, 2));
  EXPECT_EQ(image.copy(2, 2, 116, 76), classic.copy(2, 2, 116, 76));

  // Without the theme library the system draws the border.
  plat::SetThemeLibraryPresentForTesting(false);
  s->SetUseXPThemes(false);
  s->SetUseXPThemes(true);
  EXPECT_FALSE(s->ThemeOpen());
  EXPECT_EQ(s->PaintToImage(), classic);
  plat::SetThemeLibraryPresentForTesting(std::nullopt);
  s->SetUseXPThemes(false);

  // Not 3D: a one-pixel border in the window frame colour.
  s->SetCtl3D(false);
  EXPECT_EQ(s->ClientWidth(), 118);
  EXPECT_EQ(PixelAt(s->PaintToImage(), 0, 40), plat::ColorToRGB(plat::clWindowFrame));
  s->SetBorderStyle(plat::bsNone);
  EXPECT_EQ(s->ClientWidth(), 120);
}

TEST(RDScroller, BorderAndReadingOrderChangesRecreateTheWindow) {
  auto s = MakeScroller();
  const int bar = s->VScrollBarWidth();
  s->UpdateScrollBars(150, 60, true, true);
  s->ScrollToV(30, true);
  s->SetBorderStyle(plat::bsSingle);
  // A new window: positions reset, scroll sizes from the client area.
  EXPECT_EQ(s->VPos(), 0);
  EXPECT_EQ(s->YSize(), 96 / kUnit);
  EXPECT_FALSE(s->VScrollBarShown());
  EXPECT_TRUE(s->ThemeOpen());

  // Right to left: the vertical bar on the left, the client area beside it.
  s->SetBiDiMode(richdoc::rdbdRightToLeft);
  s->UpdateScrollBars(150, 60, true, true);
  EXPECT_EQ(s->VScrollBar()->geometry(), QRect(2, 2, bar, 96));
  EXPECT_EQ(s->Viewport()->geometry(), QRect(2 + bar, 2, 196 - bar, 96));
  s->UpdateScrollBars(400, 60, true, true);
  EXPECT_EQ(s->HScrollBar()->geometry(), QRect(2 + bar, 98 - bar, 196 - bar, bar));
  EXPECT_EQ(s->Viewport()->geometry(), QRect(2 + bar, 2, 196 - bar, 96 - bar));

  // A band of BorderWidth inside the bars, in the control's colour.
  s->SetBiDiMode(richdoc::rdbdLeftToRight);
  s->SetUseXPThemes(false);
  s->SetBorderWidth(3);
  s->UpdateScrollBars(150, 60, true, true);
  EXPECT_EQ(s->Viewport()->geometry(), QRect(5, 5, 196 - bar - 6, 90));
  const QImage image = s->PaintToImage();
  for (QPoint p : {QPoint(2, 50), QPoint(4, 4), QPoint(100, 96), QPoint(197 - bar, 50)}) {
    SCOPED_TRACE(p.x() * 1000 + p.y());
    EXPECT_EQ(PixelAt(image, p.x(), p.y()), plat::ColorToRGB(s->Color()));
  }
  EXPECT_EQ(PixelAt(image, 5, 5), plat::clWhite);  // the document's first band
}

TEST(RDScroller, PaletteRecordIsTheColourCubeOnPaletteScreensOnly) {
  auto s = MakeScroller();
  const richdoc::TRDLogPalette cube = s->DefaultPaletteRecord();
  ASSERT_EQ(cube.Entries.size(), 216u);
  EXPECT_EQ(cube.Entries[0], plat::RGB(0, 0, 0));
  EXPECT_EQ(cube.Entries[1], plat::RGB(51, 0, 0));  // red fastest
  EXPECT_EQ(cube.Entries[6], plat::RGB(0, 51, 0));
  EXPECT_EQ(cube.Entries[36], plat::RGB(0, 0, 51));
  EXPECT_EQ(cube.Entries[1 + 2 * 6 + 3 * 36], plat::RGB(51, 102, 153));
  EXPECT_EQ(cube.Entries[215], plat::RGB(255, 255, 255));

  s->UpdatePalette();
  EXPECT_EQ(s->GetRDLogPalette(), nullptr);  // a true-colour screen
  s->paletteScreen = true;
  s->UpdatePalette();
  ASSERT_NE(s->GetRDLogPalette(), nullptr);
  EXPECT_EQ(s->GetRDLogPalette()->Entries, cube.Entries);
  s->SetDoInPaletteMode(richdoc::rdpaDoNothing);
  EXPECT_EQ(s->GetRDLogPalette(), nullptr);
  s->SetDoInPaletteMode(richdoc::rdpaAssignPalette);
  EXPECT_NE(s->GetRDLogPalette(), nullptr);
}

namespace {

struct HostData : richdoc::IRDInplaceEditorData {
  int ended = 0;
  void InplaceEditingEnded() override { ++ended; }
};

}  // namespace

TEST(RDScroller, InplaceEditorIsReplacedReleasedAndTakesTheFocus) {
  QWidget window;
  window.resize(300, 200);
  auto* s = new TestScroller(&window);
  s->SetBounds(0, 0, 300, 180);
  auto* other = new QLineEdit(&window);
  other->move(0, 180);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(s->HandleAllocated());

  HostData first, second;
  QPointer<TestScroller> e1 = new TestScroller(s->Viewport());
  e1->SetBounds(10, 40, 100, 30);
  e1->show();
  s->SetInplaceEditor(e1, &first);
  EXPECT_EQ(s->GetInplaceEditor(), e1.data());
  EXPECT_EQ(s->GetInplaceEditorControl(), e1.data());
  EXPECT_EQ(TRDScroller::ControlDocTop(e1), 40);

  // The editor scrolls with the document.
  s->UpdateScrollBars(300, 100, true, true);
  s->ScrollToV(1, true);
  EXPECT_EQ(e1->y(), 30);

  // Focus given to the control goes on to the editor.
  other->setFocus();
  ASSERT_FALSE(s->FocusedChain());
  s->SetFocusSafe();
  QCoreApplication::processEvents();
  EXPECT_TRUE(e1->hasFocus());
  EXPECT_TRUE(s->FocusedChain());

  // Releasing for another control does nothing; a second editor releases
  // and frees the first.
  TestScroller stranger;
  s->ReleaseInplaceEditor(&stranger);
  EXPECT_EQ(s->GetInplaceEditor(), e1.data());
  auto* e2 = new TestScroller(s->Viewport());
  s->SetInplaceEditor(e2, &second);
  EXPECT_EQ(first.ended, 1);
  EXPECT_EQ(e1->deselects, 1);
  EXPECT_EQ(s->GetInplaceEditor(), e2);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(e1.isNull());

  // Released through its owner; an assigned editor without data.
  s->ReleaseInplaceEditor(s);
  EXPECT_EQ(second.ended, 1);
  EXPECT_EQ(e2->deselects, 1);
  EXPECT_EQ(s->GetInplaceEditor(), nullptr);
  s->AssignInplaceEditor(e2);
  EXPECT_EQ(s->GetInplaceEditor(), e2);
  s->AssignInplaceEditor(nullptr);
  EXPECT_EQ(s->GetInplaceEditor(), nullptr);

  // An editor freed directly leaves its owner.
  s->SetInplaceEditor(e2, &second);
  delete e2;
  EXPECT_EQ(s->GetInplaceEditor(), nullptr);
  EXPECT_EQ(second.ended, 2);
}

namespace {

class DropScroller : public TRDScroller {
 protected:
  bool OleDragEnter(int x, int y) override { return x > 5; }
  int OleDrop(const QMimeData*, bool move, int, int) override {
    return move ? richdoc::DROPEFFECT_MOVE : richdoc::DROPEFFECT_COPY;
  }
};

class Forwarder : public richdoc::TRDScrollerInternalIfcObject {
 public:
  using TRDScrollerInternalIfcObject::TRDScrollerInternalIfcObject;
  using TRDScrollerInternalIfcObject::CanAcceptFormat;
  using TRDScrollerInternalIfcObject::DragDropOwner;
  using TRDScrollerInternalIfcObject::DragEnter;
  using TRDScrollerInternalIfcObject::DragOver;
  using TRDScrollerInternalIfcObject::Drop;
};

}  // namespace

TEST(RDScroller, DragAndDropCallsReachTheControlsHooks) {
  auto base = std::make_unique<TestScroller>();
  Forwarder plain(base.get());
  QMimeData data;
  EXPECT_FALSE(plain.DragEnter(10, 10));
  EXPECT_FALSE(plain.DragOver(10, 10));
  EXPECT_EQ(plain.Drop(&data, true, 10, 10), richdoc::DROPEFFECT_NONE);
  EXPECT_FALSE(plain.CanAcceptFormat("text/plain"));
  EXPECT_FALSE(plain.DragDropOwner());

  auto target = std::make_unique<DropScroller>();
  Forwarder forwarder(target.get());
  EXPECT_TRUE(forwarder.DragEnter(10, 10));
  EXPECT_FALSE(forwarder.DragEnter(2, 10));
  EXPECT_EQ(forwarder.Drop(&data, true, 10, 10), richdoc::DROPEFFECT_MOVE);
  target.reset();  // the system may hold the object longer than the control lives
  EXPECT_EQ(forwarder.Control(), nullptr);
  EXPECT_FALSE(forwarder.DragEnter(10, 10));
  EXPECT_EQ(forwarder.Drop(&data, false, 10, 10), richdoc::DROPEFFECT_NONE);
}

TEST(RDScroller, RendersScrolledDocumentWithBothBars) {
  for (bool themed : {true, false}) {
    TestScroller s;
    s.SetBounds(0, 0, 320, 200);
    s.SetBorderStyle(plat::bsSingle);
    s.SetUseXPThemes(themed);
    s.show();
    s.UpdateScrollBars(520, 60 * 20 / kUnit, true, true);
    s.ScrollToV(13, true);
    s.ScrollToH(40);
    const QImage image = s.PaintToImage();
    const std::string path =
        testsupport::OutputDir() + (themed ? "/richdoc-scroller-themed.png" : "/richdoc-scroller-classic.png");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    // The view starts 130 pixels down the document: line 8 (a tinted band,
    // 140 to 160) shows at 10 to 30, its last rows free of text.
    EXPECT_EQ(PixelAt(image, 2 + 100, 2 + 29), plat::RGB(0xE8, 0xF0, 0xFF));
    const QRect v = s.VScrollBar()->geometry();
    EXPECT_TRUE(s.VScrollBarShown());
    EXPECT_TRUE(s.HScrollBarShown());
    EXPECT_EQ(v.right(), 320 - 3);
  }
}
