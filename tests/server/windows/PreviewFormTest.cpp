// The print preview window: the zoom box's texts, paging with the label,
// and a picture of the window after "Next" (test output:
// preview/print-preview.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>

#include "ShownImage.h"
#include "TestSupport.h"
#include "platform/core/Messages.h"
#include "platform/print/QtPrinter.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/print/RDPrint.h"
#include "richdoc/edit/print/RDPrintPreview.h"
#include "server/windows/PreviewForm.h"
#include "widgets/TFlatButtonUnit.h"
#include "widgets/TFlatComboBoxUnit.h"

namespace {

TEST(ZoomText, ParsedAsTheZoomBoxTakesIt) {
  using Z = TZoomChoice;
  struct Case {
    const char* text;
    TZoomChoice expected;
  };
  const Case cases[] = {
      {"75", {Z::zcPercent, 75}},
      {"75%", {Z::zcPercent, 75}},
      {" 75 ", {Z::zcPercent, 75}},
      {"10", {Z::zcPercent, 10}},
      {"500%", {Z::zcPercent, 500}},
      {"5", {}},
      {"9", {}},
      {"501", {}},
      {"75%%", {}},
      {"%", {}},
      {"", {}},
      {"7 5", {}},
      {"Page width", {Z::zcPageWidth, 0}},
      {"  Page width ", {Z::zcPageWidth, 0}},
      {"Full page", {Z::zcFullPage, 0}},
      // Only the words as the list shows them choose a mode; others are
      // numbers, and refused.
      {"page width", {}},
      {"FULL PAGE", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseZoomText(c.text), c.expected) << '"' << c.text << '"';
}

// A notch of the wheel from a zoom that is no item of the list goes to the
// nearest listed percentage on its side, each further notch one further.
TEST(ZoomText, WheelStepsToTheNearestListedZoom) {
  struct Case {
    int percent, notches, expected;
  } cases[] = {
      {42, -1, 25}, {42, 1, 50},   {42, -2, 10},  {42, 3, 100},  {42, -9, 10},   {42, 9, 200},   {12, -1, 10},
      {12, 1, 25},  {87, -1, 75},  {87, 1, 100},  {199, 1, 200}, {201, -1, 200}, {300, -1, 200}, {300, 1, 300},
      {10, -1, 10}, {500, 2, 500}, {100, 1, 150}, {100, -1, 75}, {42, 0, 42},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ListedZoomAfterWheel(c.percent, c.notches), c.expected) << c.percent << " by " << c.notches;
}

// A three-page document on the PDF printer (A4 at 600 pixels per inch), in
// the preview window.
class PreviewFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetMessageService(&messages_);
    ASSERT_GE(printer_.PdfPrinterIndex(), 0);
    printer_.SetPrinterIndex(printer_.PdfPrinterIndex());
    plat::SetPrinter(&printer_);
    style_.TextStyles()[1].Size = 16;
    style_.TextStyles()[1].Style = plat::fsBold;
    source_.SetStyle(&style_);
    for (int page = 1; page <= 3; ++page) {
      source_.AddText("Page " + std::to_string(page), 1, 0);
      if (page > 1) source_.SetPageBreakBefore(source_.GetItemCount() - 1, true);
      for (int line = 1; line <= 5; ++line) source_.AddText("Line " + std::to_string(line), 0, 0);
    }
    source_.Format();
    print_.SetDocumentSource(&source_);
    print_.FormatPages();
    ASSERT_EQ(print_.GetPageCount(), 3);
  }
  void TearDown() override {
    plat::SetPrinter(nullptr);
    plat::SetMessageService(nullptr);
  }

  // Shown at 700 x 600 in the active window.
  static void Show(TfrmPreview& form) {
    form.resize(700, 600);
    form.show();
    QApplication::setActiveWindow(&form);
  }
  // One turn of the wheel by delta over the zoom box; whether it was taken.
  static bool Wheel(TfrmPreview& form, int delta) {
    QWheelEvent e(QPointF(5, 5), QPointF(form.cmb->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.cmb, &e);
    return e.isAccepted();
  }
  // The zoom in force is the percentage, and the box shows it.
  static ::testing::AssertionResult ShowsZoom(const TfrmPreview& form, int percent) {
    const std::string box = form.cmb->Text();
    if (form.rdpp->ZoomMode() == richdoc::rdzmPercent && form.rdpp->ZoomPercent() == percent &&
        box == std::to_string(percent) + "%")
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "zoom mode " << form.rdpp->ZoomMode() << ", " << form.rdpp->ZoomPercent()
                                         << " %, the box shows \"" << box << "\", not " << percent << " %";
  }

  plat::RecordingMessageService messages_;
  plat::TQtPrinter printer_;
  richdoc::TRDStyle style_;
  richdoc::TRichDoc source_;
  richdoc::TRDPrint print_;
};

TEST_F(PreviewFormTest, PagesThroughTheDocument) {
  TfrmPreview form(&print_);
  EXPECT_EQ(form.windowTitle().toStdString(), "Print Preview");
  EXPECT_EQ(form.rdpp->RDPrint(), &print_);
  EXPECT_EQ(form.cmb->Items().Lines(), (std::vector<std::string>{"200%", "150%", "100%", "75%", "50%", "25%", "10%",
                                                                 "Page width", "Full page"}));
  EXPECT_EQ(form.Button1->Caption(), "First");
  EXPECT_EQ(form.Button2->Caption(), "Previous");
  EXPECT_EQ(form.Button3->Caption(), "Next");
  EXPECT_EQ(form.Button4->Caption(), "Last");
  EXPECT_EQ(form.FlatButton5->Caption(), "Close");

  form.show();  // runs "First"
  auto label = [&] { return form.Label1->text().toStdString(); };
  EXPECT_EQ(label(), "1 of 3");
  struct Step {
    void (TfrmPreview::*click)();
    int page;
  };
  for (const Step s : {Step{&TfrmPreview::Button3Click, 2}, Step{&TfrmPreview::Button3Click, 3},
                       Step{&TfrmPreview::Button3Click, 3}, Step{&TfrmPreview::Button2Click, 2},
                       Step{&TfrmPreview::Button1Click, 1}, Step{&TfrmPreview::Button2Click, 1},
                       Step{&TfrmPreview::Button4Click, 3}}) {
    (form.*s.click)();
    EXPECT_EQ(form.rdpp->PageNo(), s.page);
    EXPECT_EQ(label(), std::to_string(s.page) + " of 3");
  }
  // Only the first show goes to the first page: shown again, the window
  // stays on its page.
  form.hide();
  form.show();
  EXPECT_EQ(form.rdpp->PageNo(), 3);
  EXPECT_EQ(label(), "3 of 3");
  form.FlatButton5Click();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(PreviewFormTest, ZoomBoxSetsTheZoomOrComplains) {
  TfrmPreview form(&print_);
  Show(form);
  // The box shows the zoom that the full-page mode computed.
  EXPECT_EQ(form.rdpp->ZoomMode(), richdoc::rdzmFullPage);
  EXPECT_EQ(form.cmb->Text(), std::to_string(form.rdpp->ZoomPercent()) + "%");

  for (const char* typed : {"75", "75%"}) {
    form.cmb->SetText("150%");
    form.ApplyZoomText();
    form.cmb->SetText(typed);
    uint16_t enter = plat::VK_RETURN;
    form.cmbKeyDown(enter);
    EXPECT_TRUE(ShowsZoom(form, 75)) << typed;
  }

  form.cmb->SetText("Page width");
  form.cmbExit();
  EXPECT_EQ(form.rdpp->ZoomMode(), richdoc::rdzmPageWidth);
  EXPECT_EQ(form.cmb->Text(), std::to_string(form.rdpp->ZoomPercent()) + "%");
  const int pageWidthZoom = form.rdpp->ZoomPercent();

  for (const char* refused : {"5", "501", "page width"}) {
    form.cmb->SetText(refused);
    form.ApplyZoomText();
    EXPECT_EQ(form.rdpp->ZoomPercent(), pageWidthZoom) << refused;
  }
  const std::vector<plat::RecordingMessageService::Entry> entries = messages_.Entries();
  ASSERT_EQ(entries.size(), 3u);
  for (const plat::RecordingMessageService::Entry& e : entries) {
    EXPECT_EQ(e.Text, "Please enter number from 10 to 500");
    EXPECT_EQ(e.Caption, "Scale");
    EXPECT_EQ(e.Icon, plat::MsgIcon::Error);
  }

  form.cmb->SetText("Full page");
  form.ApplyZoomText();
  EXPECT_EQ(form.rdpp->ZoomMode(), richdoc::rdzmFullPage);

  // The wheel over the focused box steps through the zooms: from 100% one
  // notch towards the user is 75%.
  form.cmb->SetText("100%");
  form.ApplyZoomText();
  form.cmb->SetFocus();
  ASSERT_TRUE(form.cmb->Focused());
  Wheel(form, -120);
  EXPECT_TRUE(ShowsZoom(form, 75));
}

// "5" and Enter in the zoom box: the message comes once, the box shows the
// zoom in force again, and the focus leaving and entering the box, and the
// click on "Next" that takes it away, bring no further message.
TEST_F(PreviewFormTest, RefusedZoomComplainsOnceAndShowsTheZoomInForce) {
  TfrmPreview form(&print_);
  Show(form);
  form.cmb->SetText("75%");
  form.ApplyZoomText();
  ASSERT_EQ(form.rdpp->ZoomPercent(), 75);

  form.cmb->SetFocus();
  ASSERT_TRUE(form.cmb->Focused());
  form.cmb->Edit()->selectAll();
  QTest::keyClicks(form.cmb->Edit(), "5");
  ASSERT_EQ(form.cmb->Text(), "5");
  QTest::keyClick(form.cmb->Edit(), Qt::Key_Return);
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Please enter number from 10 to 500"});
  EXPECT_EQ(form.cmb->Text(), "75%");

  form.rdpp->SetFocus();
  form.cmb->SetFocus();
  form.Button1->SetFocus();
  form.cmb->SetFocus();
  ASSERT_TRUE(form.cmb->Focused());
  QTest::mouseClick(form.Button3, Qt::LeftButton);
  EXPECT_EQ(form.rdpp->PageNo(), 2);
  EXPECT_EQ(form.Label1->text().toStdString(), "2 of 3");
  EXPECT_EQ(messages_.Texts().size(), 1u);
  EXPECT_TRUE(ShowsZoom(form, 75));
}

// Messages as the program shows them: each in a modal window that takes the
// focus, and the mouse from the windows it blocks, while it stands. While
// runs inside it; then it is answered.
class ModalMessages : public plat::RecordingMessageService {
 public:
  std::function<void()> While;
  plat::MsgResult MessageBox(const std::string& text, const std::string& caption, plat::MsgButtons buttons,
                             plat::MsgIcon icon, plat::MsgResult defaultButton) override {
    plat::RecordingMessageService::MessageBox(text, caption, buttons, icon, defaultButton);
    QDialog box;
    QTimer::singleShot(0, &box, [&] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
      if (While) While();
      box.accept();
    });
    box.exec();
    return defaultButton;
  }
};

// Whether a flat button is drawn pressed: sunken, its top edge in the
// shadow colour.
bool DrawnPressed(widgets::TFlatButton& b) { return b.grab().toImage().pixel(b.width() / 2, 0) == qRgb(0, 0, 0); }

// "5" typed in the zoom box, then a press on "Close": the focus leaving the
// box brings the message, whose window takes the release. The press ends
// with it: the window stays open, and neither then nor after a click on
// "Next" is any button drawn pressed (test output: preview/refused-zoom.png,
// after the message).
TEST_F(PreviewFormTest, ARefusedZoomOnAPressOfCloseLeavesNoButtonPressed) {
  ModalMessages modal;
  plat::SetMessageService(&modal);
  TfrmPreview form(&print_);
  Show(form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.cmb->SetFocus();
  form.cmb->Edit()->selectAll();
  QTest::keyClicks(form.cmb->Edit(), "5");
  // Mouse input as the window system hands it to the window.
  auto at = [&](widgets::TFlatButton* b) { return b->mapTo(&form, QPoint(b->width() / 2, b->height() / 2)); };
  modal.While = [&] {
    EXPECT_FALSE(DrawnPressed(*form.FlatButton5));
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, at(form.FlatButton5));
  };
  QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, at(form.FlatButton5));
  EXPECT_EQ(modal.Texts(), std::vector<std::string>{"Please enter number from 10 to 500"});
  EXPECT_TRUE(form.isVisible());
  widgets::TFlatButton* const buttons[] = {form.Button1, form.Button2, form.Button3, form.Button4, form.FlatButton5};
  for (widgets::TFlatButton* b : buttons) EXPECT_FALSE(DrawnPressed(*b)) << b->Caption();
  EXPECT_EQ(form.FlatButton5->State(), widgets::bsUp);
  const std::string dir = testsupport::OutputDir() + "/preview";
  QDir().mkpath(QString::fromStdString(dir));
  ASSERT_TRUE(form.grab().toImage().save(QString::fromStdString(dir + "/refused-zoom.png"), "PNG"));

  modal.While = nullptr;
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at(form.Button3));
  EXPECT_EQ(form.rdpp->PageNo(), 2);
  for (widgets::TFlatButton* b : buttons) EXPECT_FALSE(DrawnPressed(*b)) << b->Caption();
  EXPECT_EQ(modal.Texts().size(), 1u);
  plat::SetMessageService(&messages_);
}

// One notch of the wheel over the zoom box, which need not have the focus,
// from a zoom between the listed ones (the full page's, or one typed): the
// nearest listed zoom below (towards the user) or above.
TEST_F(PreviewFormTest, WheelStepsFromAZoomBetweenTheListedOnes) {
  TfrmPreview form(&print_);
  Show(form);
  form.cmb->SetText("Full page");
  form.ApplyZoomText();
  const int fullPage = form.rdpp->ZoomPercent();
  const std::vector<int> listed = {10, 25, 50, 75, 100, 150, 200};
  ASSERT_EQ(std::count(listed.begin(), listed.end(), fullPage), 0) << fullPage;
  const auto below = std::find_if(listed.rbegin(), listed.rend(), [&](int p) { return p < fullPage; });
  const auto above = std::find_if(listed.begin(), listed.end(), [&](int p) { return p > fullPage; });
  ASSERT_TRUE(below != listed.rend() && above != listed.end());

  struct Case {
    const char* from;
    int delta;
    int expected;
  } cases[] = {
      {"Full page", -120, *below}, {"Full page", 120, *above}, {"42", -120, 25}, {"42", 120, 50},
      {"300", 120, 300},           {"300", -120, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " by " + std::to_string(c.delta));
    form.cmb->SetText(c.from);
    form.ApplyZoomText();
    form.rdpp->SetFocus();
    ASSERT_FALSE(form.cmb->Focused());
    EXPECT_TRUE(Wheel(form, c.delta));
    EXPECT_TRUE(ShowsZoom(form, c.expected));
    EXPECT_FALSE(form.cmb->Focused());
  }
  // From a listed zoom the box steps through its items: from 25% two
  // notches up are 75%.
  form.cmb->SetText("25%");
  form.ApplyZoomText();
  EXPECT_TRUE(Wheel(form, 120));
  EXPECT_TRUE(Wheel(form, 120));
  EXPECT_TRUE(ShowsZoom(form, 75));
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(PreviewFormTest, ShowsTheSecondPageAfterNext) {
  TfrmPreview form(&print_);
  form.resize(640, 520);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QImage first = testsupport::ShownImage(form);
  form.Button3Click();
  // What the window holds after the click's paint is the window painted
  // afresh: page 2, not page 1 under the label "2 of 3".
  const QImage image = testsupport::ShownImage(form);
  EXPECT_EQ(image, form.grab().toImage());
  const std::string dir = testsupport::OutputDir() + "/preview";
  QDir().mkpath(QString::fromStdString(dir));
  ASSERT_TRUE(image.save(QString::fromStdString(dir + "/print-preview.png"), "PNG"));
  // A white page stands in the middle of the preview, and its text changed.
  const plat::TRect page = form.rdpp->PageRect();
  ASSERT_GT(page.Width(), 100);
  const QPoint inside = form.rdpp->mapTo(&form, QPoint(page.Left + page.Width() / 2, page.Bottom - 10));
  EXPECT_EQ(image.pixel(inside), qRgb(255, 255, 255));
  const QRect text(form.rdpp->Viewport()->mapTo(&form, QPoint(page.Left, page.Top)),
                   QSize(page.Width(), page.Height() / 4));
  EXPECT_NE(image.copy(text), first.copy(text));
}

}  // namespace
