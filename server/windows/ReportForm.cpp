#include "server/windows/ReportForm.h"

#include <QResizeEvent>
#include <algorithm>

#include "platform/core/Files.h"
#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RichDoc.h"
#include "server/core/EditorCore.h"
#include "server/windows/ButtonPictures.h"
#include "server/windows/DialogLook.h"
#include "widgets/ImgBtn.h"
#include "widgets/MyShape.h"

namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 600;
constexpr int kPanelHeight = 50;
// MyShape1 keeps this far from either side of the window.
constexpr int kShapeInset = 100;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 36;
// The exit button's left edge from the middle of the window.
constexpr int kExitOffset = 30;

void SetBlack(QWidget& w) {
  w.setAutoFillBackground(true);
  QPalette pal = w.palette();
  pal.setColor(QPalette::Window, Qt::black);
  w.setPalette(pal);
}

}  // namespace

void SetReportStyles(richdoc::TRDStyle& style) {
  struct TReportTextStyle {
    const char* Name;
    int Size;
    plat::TFontStyles Style;
    plat::TColor Color;
  };
  static constexpr TReportTextStyle kStyles[] = {
      {"Normal text", 10, 0, plat::clBlack},
      {"Title", 16, plat::fsBold, plat::clNavy},
      {"Date Range", 12, plat::fsBold, plat::clBlack},
      {"Company", 11, 0, plat::RGB(0x40, 0x40, 0x40)},
      {"Employee", 12, plat::fsBold, plat::clMaroon},
      {"Column Header", 10, plat::fsBold, plat::clBlack},
      {"Spare", 10, 0, plat::clBlack},
      {"Totals", 10, plat::fsBold, plat::clBlack},
      {"Marker", 10, plat::fsBold, plat::clRed},
  };
  style.ResetParaStyles();
  richdoc::TFontInfos& fonts = style.TextStyles();
  fonts.Clear();
  for (const TReportTextStyle& s : kStyles) {
    richdoc::TFontInfo* f = fonts.Add();
    f->StyleName = s.Name;
    f->FontName = "Courier New";
    f->Size = s.Size;
    f->Style = s.Style;
    f->Color = s.Color;
  }
  // Paper: the text colours above are fixed, so the page is too.
  style.Color = plat::clWhite;
}

TForm5::TForm5(TEditorCore& core, QWidget* parent)
    : QDialog(parent), core_(core), rdStyle1_(std::make_unique<richdoc::TRDStyle>()) {
  FormCreate();
}

TForm5::~TForm5() {
  // The viewer refers to the style sheet, which goes before the children.
  delete RichDocEdit1;
}

void TForm5::FormCreate() {
  setWindowTitle(QStringLiteral("Vantor Report"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setFont(plat::ToQFont(DialogFont(plat::clBlack)));
  SetBlack(*this);
  setMinimumWidth(kMinWidth);
  resize(kWidth, kHeight);

  LoadStyles();

  RichDocEdit1 = new richdoc::TRichDoc(this);
  RichDocEdit1->SetStyle(rdStyle1_.get());

  Panel1 = new QWidget(this);
  SetBlack(*Panel1);
  MyShape1 =
      AddRoundRect(Panel1, kShapeInset, 3, kWidth - 2 * kShapeInset, kPanelHeight - 6, 40, plat::clRed, 1, plat::clRed);
  ImgBtn_Report_X = new widgets::TImgBtn(Panel1);
  ImgBtn_Report_X->SetBounds(0, (kPanelHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
  SetButtonPictures(*ImgBtn_Report_X, "X");
  ImgBtn_Report_X->SetHint(" Exit ");
  ImgBtn_Report_X->SetShowHint(true);
  ImgBtn_Report_X->OnClick = [this](QObject*) { ImgBtn_Report_XClick(); };

  FormResize();
}

void TForm5::LoadStyles() {
  SetReportStyles(*rdStyle1_);
  styleSource_ = TStyleSource::BuiltIn;
  const std::string path = StyleFilePath();
  if (!plat::FileExists(path)) return;
  try {
    const plat::TIniFile ini = plat::TIniFile::Load(path);
    // A file without the report's section holds no report styles.
    if (!ini.SectionExists(kStyleSection)) return;
    rdStyle1_->LoadFromINI(ini, kStyleSection);
    styleSource_ = TStyleSource::StyleFile;
  } catch (const std::exception& e) {
    // The report shows with the built-in styles; the file stays as it is.
    styleSource_ = TStyleSource::StyleFileUnreadable;
    plat::Messages().ShowMessage(e.what());
  }
}

std::string TForm5::StyleFilePath() const { return core_.ResourceDir + kStyleFileName; }

void TForm5::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  plat::RunGuarded([this] { FormResize(); });
}

void TForm5::FormResize() {
  if (!RichDocEdit1) return;
  const int w = width(), h = height();
  RichDocEdit1->SetBounds(0, 0, w, std::max(0, h - kPanelHeight));
  Panel1->setGeometry(0, h - kPanelHeight, w, kPanelHeight);
  MyShape1->SetBounds(kShapeInset, MyShape1->Top(), std::max(0, w - 2 * kShapeInset), MyShape1->Height());
  ImgBtn_Report_X->SetLeft(w / 2 + kExitOffset);
}

void TForm5::ImgBtn_Report_XClick() { reject(); }

void TForm5::LoadReport(const TReportDoc& doc) {
  RichDocEdit1->Clear();
  for (const TReportItem& item : doc.Items()) {
    if (item.Tag != 0)
      RichDocEdit1->AddTextWithTag(item.Text, item.Style, item.Para, richdoc::TRDTag(item.Tag));
    else
      RichDocEdit1->AddText(item.Text, item.Style, item.Para);
  }
  for (int i = 0; i < doc.ItemCount(); ++i)
    if (doc.PageBreakBefore(i)) RichDocEdit1->SetPageBreakBefore(i, true);
  RichDocEdit1->Format();
}

std::unique_ptr<QDialog> CreateReportWindow(TEditorCore& core, const TReportDoc& doc, QWidget* parent) {
  auto form = std::make_unique<TForm5>(core, parent);
  form->LoadReport(doc);
  return form;
}
