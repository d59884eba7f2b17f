// The print preview window "Print Preview" (TfrmPreview): the pages of the
// report window's print component in the preview control, with page buttons,
// the page label ("2 of 5") and the zoom box, whose text is a percentage
// from 10 to 500 ("75" or "75%"), "Page width" or "Full page".
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "platform/draw/Graphics.h"
#include "platform/draw/MouseInput.h"

class QLabel;
class QShowEvent;
class QResizeEvent;

namespace richdoc {
class TCustomRDPrint;
class TRDPrintPreview;
}  // namespace richdoc

namespace widgets {
class TFlatButton;
class TFlatComboBox;
}  // namespace widgets

// What a text typed in the zoom box asks for.
struct TZoomChoice {
  enum TKind { zcPageWidth, zcFullPage, zcPercent, zcInvalid };
  TKind Kind = zcInvalid;
  int Percent = 0;  // for zcPercent: 10..500
  bool operator==(const TZoomChoice&) const = default;
};
// The text trimmed: "Page width" and "Full page" (exactly so) choose those
// modes; any other text, with one trailing "%" removed, must be a whole
// number from 10 to 500.
TZoomChoice ParseZoomText(const std::string& text);
// Where the wheel takes the zoom box from a zoom in force (a percentage)
// that is no item of its list: to the nearest listed percentage above it
// (notches > 0, the wheel turned away from the user) or below it
// (notches < 0), one listed percentage further for each further notch, no
// further than the list goes; `percent` itself when the list has none on
// that side.
int ListedZoomAfterWheel(int percent, int notches);

class TfrmPreview : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMinZoom = 10;
  static constexpr int kMaxZoom = 500;

  // The preview of print's pages (formatted by the caller).
  explicit TfrmPreview(richdoc::TCustomRDPrint* print, QWidget* parent = nullptr);
  ~TfrmPreview() override;

  // Controls.
  richdoc::TRDPrintPreview* rdpp = nullptr;
  QLabel* Label1 = nullptr;  // "page of pages"
  widgets::TFlatComboBox* cmb = nullptr;
  widgets::TFlatButton* Button1 = nullptr;  // "First"
  widgets::TFlatButton* Button2 = nullptr;  // "Previous"
  widgets::TFlatButton* Button3 = nullptr;  // "Next"
  widgets::TFlatButton* Button4 = nullptr;  // "Last"
  widgets::TFlatButton* FlatButton5 = nullptr;  // "Close"

  // Handlers.
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void FlatButton5Click();
  // The zoom box's text applied to the preview, or the "Scale" message.
  void ApplyZoomText();
  void cmbExit();
  void cmbKeyDown(uint16_t& key);
  // A turn of the wheel over the zoom box while it shows a zoom that is no
  // item of its list (the percentage a page mode computed, or one typed):
  // the zoom goes to the listed percentage ListedZoomAfterWheel gives.
  // Answers whether it took the turn; over an item the box steps itself.
  bool cmbMouseWheel(int delta);
  void rdppZoomChanged();
  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate(richdoc::TCustomRDPrint* print);
  // After a page move: the label, then the focus to the preview.
  void PageMoved();
  void FormResize();
  QWidget* toolbar_ = nullptr;
  bool shown_ = false;
  plat::TWheelNotches zoomWheel_;
};
