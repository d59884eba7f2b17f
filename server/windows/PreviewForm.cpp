/*
 * Wraps a print-preview control with a toolbar of page buttons, a page label and an editable zoom
 * box. Zoom text is parsed into a page mode or a percentage from 10 to 500; text that cannot be
 * parsed is replaced by the zoom in force and reported. An event filter catches a wheel turn over
 * the box while it shows an unlisted percentage and moves it to a listed percentage in the turn's
 * direction. The first showing goes to the first page, and every page move rewrites the label and
 * returns the focus to the preview.
 */
#include "server/windows/PreviewForm.h"

#include <QLabel>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "platform/core/Locale.h"
#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"
#include "richdoc/edit/print/RDPrintPreview.h"
#include "server/windows/DialogLook.h"
#include "widgets/TFlatButtonUnit.h"
#include "widgets/TFlatComboBoxUnit.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 560;
constexpr int kToolbarHeight = 36;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 24;
constexpr int kGap = 6;
constexpr int kComboWidth = 96;
constexpr int kLabelWidth = 90;

// Only the percentage entries matter to the wheel; the two page modes parse to their own kinds and
// are skipped there.
constexpr const char* kZoomItems[] = {"200%", "150%", "100%", "75%", "50%", "25%", "10%", "Page width", "Full page"};

// Every character at or below a space, control characters included, counts as blank at either end;
// a text made only of blanks gives an empty string.
std::string TrimBlanks(const std::string& s) {
  size_t first = 0, last = s.size();
  while (first < last && static_cast<unsigned char>(s[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ') --last;
  return s.substr(first, last - first);
}

}  // namespace

// For example, " 150% " trims to "150%", loses the sign and gives 150. "5%" and "600" fall outside
// 10..500 and give the default, zcInvalid with Percent 0. The page-mode names are compared after
// trimming and before the sign is removed.
TZoomChoice ParseZoomText(const std::string& text) {
  std::string s = TrimBlanks(text);
  if (s == "Page width") return {TZoomChoice::zcPageWidth, 0};
  if (s == "Full page") return {TZoomChoice::zcFullPage, 0};
  if (!s.empty() && s.back() == '%') s.pop_back();
  int percent = 0;
  if (!plat::TryStrToInt(s, percent) || percent < TfrmPreview::kMinZoom || percent > TfrmPreview::kMaxZoom)
    return {};
  return {TZoomChoice::zcPercent, percent};
}

// For example, from 120: one notch up gives 150, three notches up stop at 200 because only two
// listed values lie above, and one notch down gives 100. Values equal to percent are left out, so
// from 150 one notch up gives 200.
int ListedZoomAfterWheel(int percent, int notches) {
  // The listed percentages on the turn's side, the nearest first.
  std::vector<int> side;
  for (const char* item : kZoomItems) {
    const TZoomChoice choice = ParseZoomText(item);
    if (choice.Kind == TZoomChoice::zcPercent && (notches > 0 ? choice.Percent > percent : choice.Percent < percent))
      side.push_back(choice.Percent);
  }
  if (notches == 0 || side.empty()) return percent;
  std::sort(side.begin(), side.end());
  if (notches < 0) std::reverse(side.begin(), side.end());
  // Negating through long long keeps the most negative int from overflowing.
  const size_t steps = static_cast<size_t>(notches > 0 ? notches : -static_cast<long long>(notches));
  // steps is at least 1 here because notches is nonzero, so the index never goes below 0.
  return side[std::min(steps, side.size()) - 1];
}

TfrmPreview::TfrmPreview(richdoc::TCustomRDPrint* print, QWidget* parent) : QDialog(parent) { FormCreate(print); }

TfrmPreview::~TfrmPreview() = default;

void TfrmPreview::FormCreate(richdoc::TCustomRDPrint* print) {
  setWindowTitle(QStringLiteral("Print Preview"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  const QFont font = plat::ToQFont(DialogFont(plat::clBlack));
  setFont(font);
  resize(kWidth, kHeight);

  toolbar_ = new QWidget(this);
  // Each button calls its handler through a member-function pointer captured in its click closure.
  auto button = [this](widgets::TFlatButton*& b, const char* caption, void (TfrmPreview::*click)()) {
    b = new widgets::TFlatButton(toolbar_);
    b->SetCaption(caption);
    b->OnClick = [this, click](QObject*) { (this->*click)(); };
  };
  button(Button1, "First", &TfrmPreview::Button1Click);
  button(Button2, "Previous", &TfrmPreview::Button2Click);
  button(Button3, "Next", &TfrmPreview::Button3Click);
  button(Button4, "Last", &TfrmPreview::Button4Click);
  button(FlatButton5, "Close", &TfrmPreview::FlatButton5Click);

  Label1 = new QLabel(toolbar_);
  Label1->setAlignment(Qt::AlignCenter);

  cmb = new widgets::TFlatComboBox(toolbar_);
  cmb->SetStyle(widgets::csDropDown);
  for (const char* item : kZoomItems) cmb->Items().Add(item);
  cmb->SetDropDownCount(static_cast<int>(std::size(kZoomItems)));
  cmb->OnClick = [this](QObject*) { ApplyZoomText(); };
  cmb->OnExit = [this](QObject*) { cmbExit(); };
  cmb->OnKeyDown = [this](QObject*, uint16_t& key, plat::TShiftState) { cmbKeyDown(key); };
  // The filter lets eventFilter see wheel events before the combo box steps through its items.
  cmb->installEventFilter(this);

  rdpp = new richdoc::TRDPrintPreview(this);
  rdpp->OnZoomChanged = [this](QObject*) { rdppZoomChanged(); };
  rdpp->SetRDPrint(print);
  // The box shows the zoom the preview starts with.
  rdppZoomChanged();

  // Lays the parts out once now for the initial size.
  FormResize();
}

void TfrmPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  plat::RunGuarded([this] { FormResize(); });
}

void TfrmPreview::FormResize() {
  // resizeEvent can arrive before FormCreate has built the parts; nothing is placed then.
  if (!rdpp) return;
  const int w = width(), h = height();
  toolbar_->setGeometry(0, 0, w, kToolbarHeight);
  const int top = (kToolbarHeight - kButtonHeight) / 2;
  // With the 36-pixel bar and 24-pixel buttons, the row sits 6 pixels from the top. The four page
  // buttons take 6 to 310, the label takes 310 to 400, and the box starts at 406.
  int x = kGap;
  for (widgets::TFlatButton* b : {Button1, Button2, Button3, Button4}) {
    b->SetBounds(x, top, kButtonWidth, kButtonHeight);
    x += kButtonWidth + kGap;
  }
  Label1->setGeometry(x, top, kLabelWidth, kButtonHeight);
  x += kLabelWidth + kGap;
  cmb->SetBounds(x, top, kComboWidth, cmb->Height());
  // Close sits 6 pixels in from the right edge but never over the zoom box: with a width of 720 it
  // goes to 644.
  FlatButton5->SetBounds(std::max(x + kComboWidth + kGap, w - kButtonWidth - kGap), top, kButtonWidth,
                         kButtonHeight);
  // The preview takes the rest below the toolbar, and is zero pixels high when the window is
  // shorter than the bar.
  rdpp->SetBounds(0, kToolbarHeight, w, std::max(0, h - kToolbarHeight));
}

void TfrmPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow runs on the first showing only, not when the dialog is shown again.
  RunOnFirstShow(shown_, [this] { FormShow(); });
}

void TfrmPreview::FormShow() { Button1Click(); }

void TfrmPreview::PageMoved() {
  // For example "2 of 5": the page number, then the page count.
  Label1->setText(QStringLiteral("%1 of %2").arg(rdpp->PageNo()).arg(rdpp->GetPagesCount()));
  // The focus leaves the clicked button and goes back to the preview.
  rdpp->SetFocus();
}

void TfrmPreview::Button1Click() {
  rdpp->ShowFirstPage();
  PageMoved();
}

void TfrmPreview::Button2Click() {
  rdpp->ShowPreviousPage();
  PageMoved();
}

void TfrmPreview::Button3Click() {
  rdpp->ShowNextPage();
  PageMoved();
}

void TfrmPreview::Button4Click() {
  rdpp->ShowLastPage();
  PageMoved();
}

void TfrmPreview::FlatButton5Click() { close(); }

void TfrmPreview::ApplyZoomText() {
  const TZoomChoice choice = ParseZoomText(cmb->Text());
  switch (choice.Kind) {
    case TZoomChoice::zcPageWidth:
      rdpp->SetZoomMode(richdoc::rdzmPageWidth);
      break;
    case TZoomChoice::zcFullPage:
      rdpp->SetZoomMode(richdoc::rdzmFullPage);
      break;
    case TZoomChoice::zcPercent:
      rdpp->SetZoomPercent(choice.Percent);
      break;
    case TZoomChoice::zcInvalid:
      break;
  }
  // The box shows the zoom in force, also when the zoom stayed: a refused
  // text is not left in it to be refused again at every focus change.
  rdppZoomChanged();
  if (choice.Kind == TZoomChoice::zcInvalid)
    plat::Messages().MessageBox("Please enter number from 10 to 500", "Scale", plat::MsgButtons::Ok,
                                plat::MsgIcon::Error, plat::MsgResult::Ok);
}

void TfrmPreview::cmbExit() { ApplyZoomText(); }

void TfrmPreview::cmbKeyDown(uint16_t& key) {
  if (key == plat::VK_RETURN) ApplyZoomText();
}

// For example, a full-page mode that computes 87 makes the box read "87%", a text that matches no
// item of the list.
void TfrmPreview::rdppZoomChanged() {
  const std::string shown = plat::IntToStr(rdpp->ZoomPercent()) + "%";
  if (cmb->Text() != shown) cmb->SetText(shown);
}

bool TfrmPreview::eventFilter(QObject* watched, QEvent* event) {
  // Only wheel events over the zoom box are examined; every other event goes on to the base
  // filter.
  if (watched == cmb && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    bool taken = false;
    plat::RunGuarded([&] { taken = cmbMouseWheel(wheel->angleDelta().y()); });
    // A taken turn is accepted and filtered out, so the box does not also step itself.
    if (taken) {
      wheel->accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TfrmPreview::cmbMouseWheel(int delta) {
  // The turn is left to the box when its text is a list item, when its list is open, or when it is
  // disabled.
  if (cmb->ItemIndex() >= 0 || cmb->DroppedDown() || !cmb->isEnabled()) return false;
  const int notches = zoomWheel_.Add(delta);
  // A turn too small for a whole notch is still taken, so the box does not step on it either.
  if (notches == 0) return true;
  const int percent = ListedZoomAfterWheel(rdpp->ZoomPercent(), notches);
  // At the end of the list there is nothing further, and the turn is taken with no change.
  if (percent == rdpp->ZoomPercent()) return true;
  // The chosen percentage goes through the same path as typed text, so the preview and the box
  // stay in step.
  cmb->SetText(plat::IntToStr(percent) + "%");
  ApplyZoomText();
  return true;
}
