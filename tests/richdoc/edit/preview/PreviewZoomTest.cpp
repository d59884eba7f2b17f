// The print preview's own arithmetic against a page of fixed size: the zoom
// modes and their scroll areas, the lower clamp of the zoom, click
// toggling and its cursors, paging, scrolling and where the page is
// painted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <memory>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/draw/Cursors.h"
#include "richdoc/edit/print/RDPrintPreview.h"

using plat::TColor;
using richdoc::TCustomRDPrintPreview;

namespace {

// Letter at 96 pixels per inch.
constexpr int kPageW = 816;
constexpr int kPageH = 1056;
constexpr TColor kPaper = plat::RGB(0xFF, 0xFF, 0xF0);

// A preview of a stand-in document: pages of a fixed size that it paints
// in one colour, counting what it is asked to paint.
class StandInPreview : public TCustomRDPrintPreview {
 public:
  using TCustomRDPrintPreview::SetZoom;

  bool canDraw = true;
  int pageW = kPageW;
  int pageH = kPageH;
  int pages = 3;
  std::vector<plat::TRect> drawn;  // each page image's rectangle
  std::vector<int> marginPages;

  bool CanDraw() const override { return canDraw; }
  int GetPageWidth() const override { return pageW; }
  int GetPageHeight() const override { return pageH; }
  int GetPagesCount() const override { return pages; }

 protected:
  void DrawPageImage(plat::TCanvas& canvas, const plat::TRect& r) override {
    drawn.push_back(r);
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(kPaper);
    canvas.FillRect(r);
  }
  void DrawMargins(plat::TCanvas& canvas, const plat::TRect& r, int pageNo) override {
    TCustomRDPrintPreview::DrawMargins(canvas, r, pageNo);
    marginPages.push_back(pageNo);
    plat::TRect m = r;
    m.Inflate(-10, -10);
    canvas.Rectangle(m);
  }
};

// A preview of the given outer size with its window.
std::unique_ptr<StandInPreview> MakePreview(int w, int h) {
  auto p = std::make_unique<StandInPreview>();
  p->SetBounds(0, 0, w, h);
  p->HandleNeeded();
  return p;
}

TColor PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return plat::RGB(qRed(p), qGreen(p), qBlue(p));
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &e);
}

void SendKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

}  // namespace

TEST(PrintPreview, StartsWithItsDefaultsAndRegistersTheMagnifiers) {
  StandInPreview p;
  EXPECT_EQ(p.ZoomPercent(), 100);
  EXPECT_EQ(p.RememberedZoom(), 50);
  EXPECT_EQ(p.ZoomMode(), richdoc::rdzmFullPage);
  EXPECT_EQ(p.PageNo(), 1);
  EXPECT_EQ(p.ClickMode(), richdoc::rdcmSwitchZoom);
  EXPECT_EQ(p.PageBorderColor(), plat::clHighlight);
  EXPECT_EQ(p.ShadowColor(), plat::cl3DDkShadow);
  EXPECT_EQ(p.ShadowWidth(), 4);
  EXPECT_EQ(p.PageBorderWidth(), 2);
  EXPECT_EQ(p.BackgroundMargin(), 20);
  EXPECT_EQ(p.Color(), plat::clBtnShadow);
  EXPECT_EQ(p.BorderStyle(), plat::bsSingle);
  EXPECT_EQ(p.Width(), 100);
  EXPECT_EQ(p.Height(), 100);
  EXPECT_EQ(p.MarginsPen().Style(), plat::psClear);
  EXPECT_EQ(p.MarginsPen().Color(), plat::clSilver);
  EXPECT_EQ(p.ZoomInCursor(), 102);
  EXPECT_EQ(p.ZoomOutCursor(), 103);
  for (auto [id, name] : {std::pair<plat::TCursor, const char*>{102, "RD_ZOOMIN_CURSOR"}, {103, "RD_ZOOMOUT_CURSOR"}}) {
    auto entry = plat::ScreenCursor(id);
    ASSERT_TRUE(entry.has_value()) << name;
    EXPECT_EQ(entry->Resource, name);
  }
}

TEST(PrintPreview, FullPageFitsTheControlLessAScrollBarAndNeedsNoScrollBars) {
  StandInPreview probe;
  const int bar = probe.VScrollBarWidth();
  const int barH = probe.HScrollBarHeight();
  // Room for half the width and the whole height: the width decides.
  auto p = MakePreview(bar + 40 + 408, barH + 40 + 1056);
  EXPECT_EQ(p->ZoomPercent(), 50);
  EXPECT_EQ(p->ZoomedWidth(), 408);
  EXPECT_EQ(p->ZoomedHeight(), 528);
  // Room for a quarter of the height: the height decides.
  p->SetBounds(0, 0, bar + 40 + 408, barH + 40 + 264);
  EXPECT_EQ(p->ZoomPercent(), 25);
  EXPECT_EQ(p->ZoomedWidth(), 204);
  EXPECT_EQ(p->ZoomedHeight(), 264);
  // The scroll area is too small for a bar: nothing scrolls.
  EXPECT_EQ(p->XSize(), 10);
  EXPECT_FALSE(p->VScrollBarShown());
  EXPECT_FALSE(p->HScrollBarShown());
}

TEST(PrintPreview, PageWidthFitsTheClientWidthAndScrollsOnlyVertically) {
  auto p = MakePreview(600, 400);
  p->SetZoomMode(richdoc::rdzmPageWidth);
  // The page is taller than the window: the vertical bar comes and the
  // zoom follows the narrower client area.
  EXPECT_TRUE(p->VScrollBarShown());
  EXPECT_FALSE(p->HScrollBarShown());
  const int client = p->ClientWidth();
  EXPECT_EQ(client, 600 - 4 - p->VScrollBarWidth());
  EXPECT_EQ(p->ZoomPercent(), plat::MulDiv(client - 40, 100, kPageW));
  EXPECT_EQ(p->ZoomedHeight(), plat::MulDiv(kPageH, p->ZoomPercent(), 100));
  EXPECT_EQ(p->XSize(), 10);
  // The height in scroll units, rounded up.
  const int unit = p->VerticalScrollUnit();
  EXPECT_EQ(p->YSize(), (40 + p->ZoomedHeight() + unit - 1) / unit);
}

TEST(PrintPreview, PercentScrollsBothWaysAndStaysOverResizes) {
  auto p = MakePreview(300, 300);
  auto& preview = static_cast<richdoc::TCustomRDPrintPreview&>(*p);
  std::vector<int> changes;
  p->OnZoomChanged = [&](QObject* sender) {
    EXPECT_EQ(sender, &preview);
    changes.push_back(p->ZoomPercent());
  };
  p->SetZoomMode(richdoc::rdzmPercent);
  EXPECT_TRUE(changes.empty());  // the zoom stays what it was
  p->SetZoom(75);
  EXPECT_EQ(changes, std::vector<int>{75});
  EXPECT_EQ(p->ZoomedWidth(), 612);
  EXPECT_EQ(p->ZoomedHeight(), 792);
  EXPECT_EQ(p->XSize(), 652);
  EXPECT_EQ(p->YSize(), (832 + p->VerticalScrollUnit() - 1) / p->VerticalScrollUnit());
  EXPECT_TRUE(p->VScrollBarShown());
  EXPECT_TRUE(p->HScrollBarShown());
  p->SetBounds(0, 0, 500, 450);
  EXPECT_EQ(p->ZoomPercent(), 75);
  EXPECT_EQ(changes.size(), 1u);
}

TEST(PrintPreview, TheZoomNeverReachesZero) {
  // A control smaller than its margins (and a page of no size) would give
  // a zoom of 0 or less.
  auto p = MakePreview(30, 30);
  EXPECT_EQ(p->ZoomPercent(), 1);
  p->SetZoomMode(richdoc::rdzmPageWidth);
  EXPECT_EQ(p->ZoomPercent(), 1);
  p->pageW = 0;
  p->SetBounds(0, 0, 400, 400);
  p->SetZoomMode(richdoc::rdzmFullPage);
  EXPECT_EQ(p->ZoomPercent(), 1);
  p->SetZoom(-20);
  EXPECT_EQ(p->ZoomPercent(), 1);
  // Leaving the clamped zoom for 100 % remembers 1 %, not 0.
  p->Click();
  EXPECT_EQ(p->ZoomPercent(), 100);
  EXPECT_EQ(p->RememberedZoom(), 1);
  p->Click();
  EXPECT_EQ(p->ZoomPercent(), 1);
}

TEST(PrintPreview, AClickSwitchesBetweenAHundredPercentAndTheRememberedZoom) {
  // At 100 % with 50 % remembered, as made.
  auto p = std::make_unique<StandInPreview>();
  p->SetZoomMode(richdoc::rdzmPercent);
  p->SetBounds(0, 0, 400, 400);
  p->HandleNeeded();
  ASSERT_EQ(p->ZoomPercent(), 100);
  ASSERT_EQ(p->RememberedZoom(), 50);
  int clicks = 0;
  p->OnClick = [&](QObject*) { ++clicks; };
  EXPECT_EQ(p->Cursor(), p->ZoomOutCursor());  // the next click goes to 50 %
  p->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(p->ZoomPercent(), 50);
  EXPECT_EQ(p->Cursor(), p->ZoomInCursor());
  p->Click();
  EXPECT_EQ(p->ZoomPercent(), 100);
  EXPECT_EQ(p->RememberedZoom(), 50);
  EXPECT_EQ(p->Cursor(), p->ZoomOutCursor());
  // From full-page mode a click goes to 100 % in percentage mode, and back
  // to the full page's zoom.
  p->SetZoomMode(richdoc::rdzmFullPage);
  const int fit = p->ZoomPercent();
  ASSERT_LT(fit, 100);
  EXPECT_EQ(p->Cursor(), p->ZoomInCursor());
  p->Click();
  EXPECT_EQ(p->ZoomMode(), richdoc::rdzmPercent);
  EXPECT_EQ(p->ZoomPercent(), 100);
  p->Click();
  EXPECT_EQ(p->ZoomPercent(), fit);
  // Above 100 % the click zooms out to 100 %.
  p->SetZoom(200);
  EXPECT_EQ(p->Cursor(), p->ZoomOutCursor());
  p->Click();
  EXPECT_EQ(p->ZoomPercent(), 100);
  EXPECT_EQ(p->RememberedZoom(), 200);
  // Without the click mode a click is only the event, over the default
  // cursor.
  p->SetClickMode(richdoc::rdcmNone);
  EXPECT_EQ(p->Cursor(), plat::crDefault);
  p->Click();
  EXPECT_EQ(p->ZoomPercent(), 100);
  EXPECT_EQ(clicks, 6);
  // Other cursor numbers take effect at once (100 % goes back to 200 %).
  p->SetClickMode(richdoc::rdcmSwitchZoom);
  p->SetZoomInCursor(plat::crCross);
  EXPECT_EQ(p->Cursor(), plat::crCross);
}

TEST(PrintPreview, AClickIsALeftPressAndReleaseOnTheClientArea) {
  auto p = MakePreview(400, 400);
  p->show();
  const int fit = p->ZoomPercent();
  ASSERT_NE(fit, 100);
  QWidget* client = p->Viewport();
  SendMouse(client, QEvent::MouseButtonPress, {50, 50});
  SendMouse(client, QEvent::MouseButtonRelease, {60, 55});
  EXPECT_EQ(p->ZoomPercent(), 100);
  // Released outside the client area: no click.
  SendMouse(client, QEvent::MouseButtonPress, {50, 50});
  SendMouse(client, QEvent::MouseButtonRelease, {50, 1000});
  EXPECT_EQ(p->ZoomPercent(), 100);
  // The second press of a double click starts no click of its own.
  SendMouse(client, QEvent::MouseButtonPress, {50, 50});
  SendMouse(client, QEvent::MouseButtonRelease, {50, 50});
  EXPECT_EQ(p->ZoomPercent(), fit);
  SendMouse(client, QEvent::MouseButtonDblClick, {50, 50});
  SendMouse(client, QEvent::MouseButtonRelease, {50, 50});
  EXPECT_EQ(p->ZoomPercent(), fit);
}

TEST(PrintPreview, PagingStaysInsideThePages) {
  auto p = MakePreview(300, 300);
  p->ShowNextPage();
  p->ShowNextPage();
  EXPECT_EQ(p->PageNo(), 3);
  p->ShowNextPage();
  EXPECT_EQ(p->PageNo(), 3);
  p->ShowFirstPage();
  p->ShowPreviousPage();
  EXPECT_EQ(p->PageNo(), 1);
  p->ShowLastPage();
  EXPECT_EQ(p->PageNo(), 3);
  p->ShowPreviousPage();
  EXPECT_EQ(p->PageNo(), 2);
  // Nothing to draw: the last and next pages are unknown, the zoom stays.
  p->canDraw = false;
  p->ShowFirstPage();
  p->ShowLastPage();
  p->ShowNextPage();
  EXPECT_EQ(p->PageNo(), 1);
  const int zoom = p->ZoomPercent();
  p->SetBounds(0, 0, 900, 900);
  EXPECT_EQ(p->ZoomPercent(), zoom);
}

TEST(PrintPreview, PaintsThePageCentredWithShadowBorderAndMargins) {
  auto p = MakePreview(600, 400);
  p->SetZoomMode(richdoc::rdzmPercent);
  p->SetZoom(25);  // 204 x 264, smaller than the client area
  plat::TPen pen;
  pen.SetStyle(plat::psSolid);
  pen.SetColor(plat::clRed);
  p->SetMarginsPen(pen);
  p->SetPageNo(2);
  const QImage image = p->PaintToImage();
  ASSERT_EQ(p->drawn.size(), 1u);
  const plat::TRect page = p->drawn[0];
  EXPECT_EQ(page, p->PageRect());
  EXPECT_EQ(page.Width(), 204);
  EXPECT_EQ(page.Height(), 264);
  EXPECT_EQ(page.Left, (p->ClientWidth() - 204) / 2);
  EXPECT_EQ(page.Top, (p->ClientHeight() - 264) / 2);
  EXPECT_EQ(p->marginPages, std::vector<int>{2});
  // Image pixels are in outer coordinates: the client area starts inside
  // the 2-pixel edge.
  const QPoint o = p->Viewport()->pos();
  const int cx = o.x() + page.Left + 102;
  const int cy = o.y() + page.Top + 50;
  EXPECT_EQ(PixelAt(image, cx, cy), kPaper);
  EXPECT_EQ(PixelAt(image, o.x() + 3, o.y() + 3), plat::ColorToRGB(plat::clBtnShadow));
  // The shadow below and to the right, the border on the edge, the margins
  // inside.
  EXPECT_EQ(PixelAt(image, o.x() + page.Right + 2, o.y() + page.Top + 100), plat::ColorToRGB(plat::cl3DDkShadow));
  EXPECT_EQ(PixelAt(image, o.x() + page.Left + 100, o.y() + page.Bottom + 2), plat::ColorToRGB(plat::cl3DDkShadow));
  EXPECT_EQ(PixelAt(image, o.x() + page.Left, cy), plat::ColorToRGB(plat::clHighlight));
  EXPECT_EQ(PixelAt(image, o.x() + page.Left + 10, cy), plat::clRed);
  // The shadow starts ShadowWidth pixels down: above it the background.
  EXPECT_EQ(PixelAt(image, o.x() + page.Right + 2, o.y() + page.Top + 1), plat::ColorToRGB(plat::clBtnShadow));

  // Without a page to draw only the background is painted.
  p->canDraw = false;
  p->drawn.clear();
  const QImage empty = p->PaintToImage();
  EXPECT_TRUE(p->drawn.empty());
  EXPECT_EQ(PixelAt(empty, cx, cy), plat::ColorToRGB(plat::clBtnShadow));
}

TEST(PrintPreview, ScrollingMovesThePageByPixelsAndScrollUnits) {
  auto p = MakePreview(400, 300);
  p->show();
  p->SetZoomMode(richdoc::rdzmPercent);
  p->SetZoom(100);
  const plat::TRect start = p->PageRect();
  EXPECT_EQ(start.Left, 20);  // the area is wider than the client
  EXPECT_EQ(start.Top, 20);
  p->ScrollToH(100);
  p->ScrollToV(7, true);
  const plat::TRect moved = p->PageRect();
  EXPECT_EQ(moved.Left, 20 - 100);
  EXPECT_EQ(moved.Top, 20 - 7 * p->VerticalScrollUnit());
  // The keys go to the far ends: the page's bottom margin ends at the
  // client's bottom, within a scroll unit.
  SendKey(p.get(), Qt::Key_End);
  const plat::TRect bottom = p->PageRect();
  const int below = p->ClientHeight() - bottom.Bottom;
  EXPECT_GE(below, 20);
  EXPECT_LT(below, 20 + 2 * p->VerticalScrollUnit());
  SendKey(p.get(), Qt::Key_Home);
  EXPECT_EQ(p->PageRect().Top, 20);
  // A zoom that fits the client leaves nothing to scroll and centres the
  // page again.
  p->SetZoom(10);
  EXPECT_EQ(p->HPos(), 0);
  EXPECT_EQ(p->VPos(), 0);
  EXPECT_EQ(p->PageRect().Left, (p->ClientWidth() - p->ZoomedWidth()) / 2);
  // What a scroll uncovers is painted at the new position.
  p->SetZoom(100);
  QCoreApplication::processEvents();
  p->drawn.clear();
  p->ScrollToV(3, true);
  QCoreApplication::processEvents();
  ASSERT_FALSE(p->drawn.empty());
  EXPECT_EQ(p->drawn.back(), p->PageRect());
}
