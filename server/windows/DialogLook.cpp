/*
 * Gives the editor's dialogs a common look: a fixed-size black window with the dialog font, white
 * bold labels, rounded frames made from TMyShape, and flash labels. It also holds a guard that
 * runs a window's show code only once. Each Add helper creates its widget on parent and returns it
 * for the caller to wire up.
 */
#include "server/windows/DialogLook.h"

#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"
#include "widgets/FlashLabel.h"
#include "widgets/MyShape.h"

plat::TFont DialogFont(plat::TColor color, bool bold) {
  plat::TFont f;
  f.SetName("Arial");
  f.SetHeight(-13);
  f.SetColor(color);
  if (bold) f.SetStyle(plat::fsBold);
  return f;
}

void SetUpDialogWindow(QDialog& dialog, const char* title, int width, int height, const QFont& font,
                       TDialogTitleBar titleBar, bool whiteText) {
  dialog.setWindowTitle(QString::fromLatin1(title));
  Qt::WindowFlags flags =
      Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
  // CustomizeWindowHint turns off the default title bar buttons, leaving only the hinted title and
  // close button.
  if (titleBar == TDialogTitleBar::CloseOnly) flags |= Qt::CustomizeWindowHint;
  dialog.setWindowFlags(flags);
  dialog.setFixedSize(width, height);
  dialog.setAutoFillBackground(true);
  QPalette pal = dialog.palette();
  pal.setColor(QPalette::Window, Qt::black);
  if (whiteText) pal.setColor(QPalette::WindowText, Qt::white);
  dialog.setPalette(pal);
  dialog.setFont(font);
}

int WindowWidthForTitle(const QString& title, const QStyle& style) {
  const QFontMetrics titleFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  constexpr int kFramePartsBesideTitle = 4;
  // Four title-bar heights are left beside the title text for the icon and buttons: a title 200
  // pixels wide in a 30-pixel title bar gives 200 + 4 * 30 = 320.
  return titleFont.horizontalAdvance(title) + kFramePartsBesideTitle * style.pixelMetric(QStyle::PM_TitleBarHeight);
}

void SetWhiteText(QWidget* w) {
  // A QFont holds no colour, so the white of DialogFont must also be set in the palette's
  // WindowText.
  w->setFont(plat::ToQFont(DialogFont(plat::clWhite, true)));
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Qt::white);
  w->setPalette(p);
}

widgets::TMyShape* AddDialogFrame(QWidget* parent) {
  auto* frame = new widgets::TMyShape(parent);
  frame->SetShape(widgets::stRoundRect);
  // The frame reads the parent's current size, so the parent must already have its final size: a
  // 400 x 250 dialog gets a 388 x 238 frame at (6, 6).
  frame->SetBounds(6, 6, parent->width() - 12, parent->height() - 12);
  frame->Pen().SetColor(plat::RGB(0x80, 0x80, 0x80));
  frame->Brush().SetColor(plat::clBlack);
  frame->StyleChanged();
  return frame;
}

widgets::TMyShape* AddRoundRect(QWidget* parent, int left, int top, int width, int height, int corner,
                                plat::TColor penColor, int penWidth, plat::TColor brushColor) {
  auto* shape = new widgets::TMyShape(parent);
  shape->SetBounds(left, top, width, height);
  shape->SetShape(widgets::stRoundRect);
  shape->SetXCorner(corner);
  shape->SetYCorner(corner);
  shape->Pen().SetColor(penColor);
  shape->Pen().SetWidth(penWidth);
  shape->Brush().SetColor(brushColor);
  shape->StyleChanged();
  return shape;
}

widgets::TFlashLabel* AddFlashLabel(QWidget* parent, const std::string& caption, const std::string& hint, int left,
                                    int top) {
  auto* label = new widgets::TFlashLabel(parent);
  label->SetFont(DialogFont(plat::clWhite, true));
  label->SetBackGroundColor(plat::clBlack);
  label->SetNormalColor(plat::clWhite);
  label->SetHighlightColor(plat::clRed);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  if (!hint.empty()) {
    label->SetHint(hint);
    label->SetShowHint(true);
  }
  return label;
}

void RunOnFirstShow(bool& shown, const std::function<void()>& formShow) {
  if (shown) return;
  // shown is set before formShow runs, so show code that fails is not run again on the next show.
  shown = true;
  plat::RunGuarded(formShow);
}
