// The viewer control: its defaults, the operations that build a report,
// index checks, layout inside the size update (the bars come and go and the
// layout sees the final width), the scroll position across Format, Clear
// and FormatTail, the scroll unit's limits, vertical alignment, the
// checkpoints vertical scrolls report, deferred events, the auto-scroll
// timer, copying, the context menu, embedded widgets, and a viewer in a
// window with real fonts rendered to a PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/core/Timer.h"
#include "platform/draw/RecordingCanvas.h"
#include "platform/draw/RecordingClipboard.h"
#include "richdoc/core/io/RDStreamReader.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RDRDData.h"
#include "richdoc/core/view/RDWidgetControl.h"
#include "richdoc/core/view/RichDoc.h"
#include "widgets/PointerService.h"

namespace richdoc {
namespace {

// A document data whose height a test can set (for the scroll unit rules,
// which need documents hundreds of thousands of pixels high).
class HeightData : public TRichDocRDData {
 public:
  using TRichDocRDData::TRichDocRDData;
  void SetHeight(int height) { FDocumentHeight = height; }
};

// A viewer with that data.
class TestViewer : public TCustomRichDoc {
 public:
  explicit TestViewer(QWidget* parent = nullptr)
      : TCustomRichDoc(parent, [](TCustomRichDoc* owner) { return std::make_unique<HeightData>(owner); }) {}
  HeightData& Data() { return static_cast<HeightData&>(RDData()); }
  using TCustomRichDoc::BackgroundVisible;
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    TCustomRichDoc::Paint();
  }
};

// Page starts of a print layout.
class PageStarts : public IRDPageStarts {
 public:
  int PagesCount() const override { return 2; }
  void GetPageStart(int pageNo, int& itemNo, int& offset, int& extraData) const override {
    itemNo = pageNo == 1 ? 0 : 5;
    offset = 1;
    extraData = -1;
  }
};

// A window holding a viewer with a style sheet; the lines of a small
// report added by the operations the report builders call.
class RichDocTest : public ::testing::Test {
 protected:
  RichDocTest() {
    window.resize(320, 240);
    viewer = new TestViewer(&window);
    viewer->SetBounds(0, 0, 300, 200);
    viewer->SetStyle(&style);
  }

  // Lines of text in the normal style, each its own paragraph.
  void AddLines(int count, int paraNo = 0) {
    for (int i = 0; i < count; ++i) viewer->AddText("Line " + std::to_string(i + 1), 0, paraNo);
  }

  // The right edge of the widest draw item.
  int WidestRight() const {
    int right = 0;
    for (int i = 0; i < viewer->RDData().DrawItems().Count(); ++i) {
      const TRDDrawLineInfo& d = *viewer->RDData().DrawItems()[i];
      right = std::max(right, d.Left + d.Width);
    }
    return right;
  }

  TRDStyle style;
  QWidget window;
  TestViewer* viewer = nullptr;
};

QPoint ClientToGlobal(TCustomRichDoc& v, int x, int y) { return v.Viewport()->mapToGlobal(QPoint(x, y)); }

void SendMouse(TCustomRichDoc& v, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int x, int y) {
  QMouseEvent e(type, QPointF(x, y), QPointF(ClientToGlobal(v, x, y)), button, held, Qt::NoModifier);
  QApplication::sendEvent(v.Viewport(), &e);
}

void SendKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(w, &press);
}

TColor PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return plat::RGB(qRed(p), qGreen(p), qBlue(p));
}

// ---------------------------------------------------------------------------
// Properties

TEST(RichDoc, StartsWithThePublishedDefaults) {
  TRichDoc v;
  EXPECT_EQ(v.Options().Word(), 64805u);
  EXPECT_EQ(v.RDFOptions().Word(), 49219u);
  EXPECT_EQ(v.RTFOptions().Word(), 14u);
  EXPECT_EQ(v.CPEventKind(), rdcpeNone);
  EXPECT_TRUE(v.AllowSelection());
  EXPECT_FALSE(v.SingleClick());
  EXPECT_EQ(v.LeftMargin(), 5);
  EXPECT_EQ(v.RightMargin(), 5);
  EXPECT_EQ(v.TopMargin(), 5);
  EXPECT_EQ(v.BottomMargin(), 5);
  EXPECT_EQ(v.MinTextWidth(), 0);
  EXPECT_EQ(v.MaxTextWidth(), 0);
  EXPECT_EQ(v.Delimiters(), " .;,:(){}\"/\\");
  EXPECT_EQ(v.RDFTextStylesReadMode(), rdf_sInsertMerge);
  EXPECT_EQ(v.RDFParaStylesReadMode(), rdf_sInsertMerge);
  EXPECT_EQ(v.VAlign(), tlTop);
  EXPECT_EQ(v.Color(), clNone);
  EXPECT_EQ(v.Cursor(), plat::crIBeam);
  EXPECT_EQ(v.BorderStyle(), plat::bsSingle);
  EXPECT_EQ(v.Width(), 100);
  EXPECT_EQ(v.Height(), 40);
  EXPECT_EQ(v.WheelStep(), 2);
  EXPECT_TRUE(v.Tracking());
  EXPECT_TRUE(v.HScrollVisible());
  EXPECT_TRUE(v.VScrollVisible());
  EXPECT_TRUE(v.UseXPThemes());
  EXPECT_EQ(v.BiDiMode(), rdbdUnspecified);
  EXPECT_EQ(v.FirstJumpNo(), 0);
  EXPECT_EQ(v.BackgroundStyle(), bsNoBitmap);
  EXPECT_EQ(v.BackgroundBitmap(), nullptr);
  EXPECT_EQ(v.Style(), nullptr);
  EXPECT_EQ(v.ControlFlags().Word(), 0x0103);
  EXPECT_TRUE(v.RDData().IsRoot());
  EXPECT_EQ(v.GetItemCount(), 0);
  EXPECT_TRUE(v.DocProperties().Empty());
}

TEST(RichDoc, DataAnswersFromTheControlsProperties) {
  TRichDoc v;
  TRDStyle style;
  TRichDocRDData& d = v.RDData();
  // The document colour: the style sheet's, clWindow without one, the
  // control's own when set.
  EXPECT_EQ(d.GetColor(), clWindow);
  style.Color = plat::RGB(1, 2, 3);
  v.SetStyle(&style);
  EXPECT_EQ(d.GetStyle(), &style);
  EXPECT_EQ(d.GetColor(), plat::RGB(1, 2, 3));
  v.SetColor(plat::RGB(4, 5, 6));
  EXPECT_EQ(d.GetColor(), plat::RGB(4, 5, 6));

  v.SetOptions(TRDOptions{rdoTagsArePChars});
  EXPECT_TRUE(d.TagsAreStrings());
  d.SetOptions(kDefaultRDOptions);
  EXPECT_EQ(v.Options(), kDefaultRDOptions);
  v.SetLeftMargin(7);
  v.SetRightMargin(8);
  v.SetTopMargin(9);
  v.SetBottomMargin(11);
  v.SetMinTextWidth(50);
  v.SetMaxTextWidth(400);
  EXPECT_EQ(d.GetLeftMargin(), 7);
  EXPECT_EQ(d.GetRightMargin(), 8);
  EXPECT_EQ(d.GetTopMargin(), 9);
  EXPECT_EQ(d.GetBottomMargin(), 11);
  EXPECT_EQ(d.GetMinTextWidth(), 50);
  EXPECT_EQ(d.GetMaxTextWidth(), 400);
  v.SetDelimiters(" -");
  EXPECT_TRUE(d.IsDelimiter('-'));
  EXPECT_FALSE(d.IsDelimiter('.'));
  v.SetFirstJumpNo(100);
  EXPECT_EQ(d.FirstJumpNo(), 100);
  d.SetLoadWarnings(TRDLoadWarnings{rdwUnknownCtrls});
  EXPECT_EQ(v.LoadWarnings(), TRDLoadWarnings{rdwUnknownCtrls});
  EXPECT_EQ(d.GetParentControl(), &v);

  // The document-level parts belong to the control's own top-level
  // document only.
  EXPECT_EQ(d.GetDocProperties(), &v.DocProperties());
  EXPECT_TRUE(d.DragAllowed());
  v.SetOptions(v.Options() + rdoDisallowDrag);
  EXPECT_FALSE(d.DragAllowed());
  v.SetControlFlags(v.ControlFlags() - rdcfRoot);
  EXPECT_EQ(d.GetDocProperties(), nullptr);
  EXPECT_FALSE(d.IsRoot());
}

TEST(RichDoc, EventsOfTheDataReachTheControl) {
  TRichDoc v;
  TRichDocRDData& d = v.RDData();
  std::vector<std::string> raised;
  v.OnURLNeeded = [&](TCustomRichDoc* s, int id, std::string& url) {
    EXPECT_EQ(s, &v);
    url = "http://x/" + std::to_string(id);
  };
  v.OnReadHyperlink = [&](TCustomRichDoc*, const std::string& target, const std::string&, TRDLoadFormat,
                          int& styleNo, TRDTag& tag, std::string&) {
    raised.push_back("read " + target + " " + std::to_string(styleNo));
    tag = 7;
  };
  // A bullet or a picture read as a hyperlink becomes its hyperlink kind
  // before the handler sees it; text styles stay.
  for (int kind : {int{rdsBullet}, int{rdsPicture}, 3}) {
    int styleNo = kind;
    TRDTag tag;
    std::string name;
    d.DoReadHyperlink("t", "", rdlfRTF, styleNo, tag, name);
    EXPECT_EQ(tag, TRDTag(7));
  }
  EXPECT_EQ(raised, (std::vector<std::string>{"read t -4", "read t -10", "read t 3"}));

  // Writing a hyperlink: without OnWriteHyperlink the URL is asked for;
  // only the control's own document writes.
  std::string target = "old", extras;
  d.DoWriteHyperlink(3, &d, 0, rdsfRTF, target, extras);
  EXPECT_EQ(target, "http://x/3");
  v.OnWriteHyperlink = [&](TCustomRichDoc*, int id, TCustomRDData*, int, TRDSaveFormat, std::string& t,
                           std::string& e) {
    t = "w" + std::to_string(id);
    e = "x";
  };
  d.DoWriteHyperlink(4, &d, 0, rdsfRTF, target, extras);
  EXPECT_EQ(target, "w4");
  EXPECT_EQ(extras, "x");

  // An item saved by the handler is handled when it cleared DoDefault.
  std::string out;
  EXPECT_FALSE(d.DoSaveItemToFile("p", &d, 0, rdsfText, false, out));
  v.OnSaveItemToFile = [](TCustomRichDoc*, const std::string&, TCustomRDData*, int itemNo, TRDSaveFormat, bool,
                          std::string& o, bool& doDefault) {
    o = "item" + std::to_string(itemNo);
    doDefault = itemNo != 2;
  };
  EXPECT_FALSE(d.DoSaveItemToFile("p", &d, 1, rdsfText, false, out));
  EXPECT_TRUE(d.DoSaveItemToFile("p", &d, 2, rdsfText, false, out));
  EXPECT_EQ(out, "item2");
  std::string location;
  EXPECT_TRUE(d.DoHTMLSaveImage(&d, 0, "p", clWhite, location));
  v.OnHTMLSaveImage = [](TCustomRichDoc*, TCustomRDData*, int, const std::string&, TColor, std::string& loc,
                         bool& doDefault) {
    loc = "img.png";
    doDefault = false;
  };
  EXPECT_FALSE(d.DoHTMLSaveImage(&d, 0, "p", clWhite, location));
  EXPECT_EQ(location, "img.png");

  // A component the handler saves; its answer starts empty.
  v.OnSaveComponentToFile = [](TCustomRichDoc*, const std::string& path, IRDControl*, TRDSaveFormat,
                               std::string& o) { o += "[" + path + "]"; };
  EXPECT_EQ(d.DoSaveComponentToFile("a", nullptr, rdsfHTML), "[a]");

  // The hint of an item, and which mouse events are there.
  v.OnItemHint = [&](TCustomRichDoc*, TCustomRDData* rd, int itemNo, std::string& hint) {
    EXPECT_EQ(rd, &d);
    hint += " #" + std::to_string(itemNo);
  };
  std::string hint = "extra";
  d.GetItemHint(&d, 5, hint);
  EXPECT_EQ(hint, "extra #5");
  // The progress of a long operation.
  EXPECT_FALSE(d.IsAssignedProgress());
  d.DoProgress(rdloLoading, rdpstgStarting, 0);
  v.OnProgress = [&](TCustomRichDoc* s, TRDLongOperation operation, TRDProgressStage stage, uint8_t percent) {
    EXPECT_EQ(s, &v);
    raised.push_back("progress " + std::to_string(operation) + " " + std::to_string(stage) + " " +
                     std::to_string(percent));
  };
  EXPECT_TRUE(d.IsAssignedProgress());
  d.DoProgress(rdloConverting, rdpstgRunning, 40);
  EXPECT_EQ(raised.back(), "progress 1 1 40");
  EXPECT_FALSE(d.IsAssignedJump());
  v.OnJump = [&](QObject*, int id) { raised.push_back("jump " + std::to_string(id)); };
  EXPECT_TRUE(d.IsAssignedJump());
  d.ExecuteJumpNo(12);
  EXPECT_EQ(raised.back(), "jump 12");
}

// ---------------------------------------------------------------------------
// Building a report

TEST_F(RichDocTest, BuildsAReportWithStylesParagraphsTagsAndPageBreaks) {
  viewer->AddText("stale", 0, 0);
  viewer->Clear();
  EXPECT_EQ(viewer->GetItemCount(), 0);

  // What a report builder adds: a centred title, lines with items that
  // continue them, employee headings tagged from the second on.
  viewer->AddText("Time Card Report", 1, 1);
  viewer->AddText("01/03/2000 - 01/14/2000", 2, 1);
  for (int employee = 0; employee < 3; ++employee) {
    viewer->AddText("", 0, 0);
    if (employee == 0)
      viewer->AddText("Pat Sample", 3, 0);
    else
      viewer->AddTextWithTag("Employee " + std::to_string(employee), 3, 0, 100);
    viewer->AddText("01/03/2000", 0, 0);
    viewer->AddText("  8.00", 0, -1);  // continues the line
  }
  ASSERT_EQ(viewer->GetItemCount(), 14);
  EXPECT_EQ(viewer->GetItemText(0), "Time Card Report");
  EXPECT_EQ(viewer->GetItemStyle(0), 1);
  EXPECT_EQ(viewer->GetItemStyle(1), 2);
  EXPECT_EQ(viewer->GetItem(0)->ParaNo, 1);
  EXPECT_TRUE(viewer->RDData().StartsParagraph(4));
  EXPECT_FALSE(viewer->RDData().StartsParagraph(5));
  EXPECT_EQ(viewer->GetItem(5)->ParaNo, 0);
  EXPECT_EQ(viewer->GetItemPara(0), 1);
  EXPECT_EQ(viewer->GetItemPara(5), 0);
  EXPECT_EQ(viewer->FirstCaretOffsetOfItem(5), 1);

  // Page breaks before the tagged headings.
  std::vector<int> tagged;
  for (int i = 0; i < viewer->GetItemCount(); ++i) {
    if (viewer->GetItemTag(i) == TRDTag(100)) {
      tagged.push_back(i);
      viewer->SetPageBreakBefore(i, true);
    }
  }
  EXPECT_EQ(tagged, (std::vector<int>{7, 11}));
  for (int i = 0; i < viewer->GetItemCount(); ++i)
    EXPECT_EQ(viewer->GetPageBreakBefore(i), i == 7 || i == 11) << i;
  viewer->SetItemTag(3, 55);
  EXPECT_EQ(viewer->GetItemTag(3), TRDTag(55));

  // Formatting before the window is shown: the window is made for it.
  EXPECT_FALSE(viewer->isVisible());
  viewer->Format();
  EXPECT_TRUE(viewer->HandleAllocated());
  const TRichDocRDData& d = viewer->RDData();
  ASSERT_GT(d.DrawItems().Count(), 0);
  EXPECT_EQ(d.LastFormattedItem(), 13);
  // The title is centred in the client width; the continued item shares
  // its line.
  const TRDDrawLineInfo& title = *d.DrawItems()[d.FirstDrawItemOfItem(0)];
  const int titleMiddle = title.Left + title.Width / 2;
  EXPECT_NEAR(titleMiddle, 5 + d.TextWidth() / 2, 1);
  EXPECT_EQ(d.DrawItems()[d.FirstDrawItemOfItem(5)]->Top, d.DrawItems()[d.FirstDrawItemOfItem(4)]->Top);
  EXPECT_GT(d.DocumentHeight(), 10);

  // A checkpoint attaches to the next item added; its top is known after
  // formatting.
  EXPECT_EQ(viewer->AddCheckpoint("totals", false, 0), 0);
  viewer->AddText("Totals", 0, 0);
  EXPECT_EQ(viewer->CheckpointCount(), 1);
  TRDCPInfo* cp = viewer->GetItemCheckpoint(14);
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->Name, "totals");
  EXPECT_EQ(viewer->GetCheckpointY(cp), -1);
  viewer->FormatTail();
  EXPECT_EQ(viewer->GetCheckpointY(cp), d.DrawItems()[d.FirstDrawItemOfItem(14)]->Top);
}

TEST_F(RichDocTest, EveryAccessorChecksItsItemIndex) {
  AddLines(3);
  const std::vector<std::pair<const char*, std::function<void(int)>>> accessors = {
      {"GetItem", [&](int i) { viewer->GetItem(i); }},
      {"GetItemText", [&](int i) { viewer->GetItemText(i); }},
      {"GetItemStyle", [&](int i) { viewer->GetItemStyle(i); }},
      {"GetItemPara", [&](int i) { viewer->GetItemPara(i); }},
      {"GetItemTag", [&](int i) { viewer->GetItemTag(i); }},
      {"SetItemTag", [&](int i) { viewer->SetItemTag(i, 1); }},
      {"FirstCaretOffsetOfItem", [&](int i) { viewer->FirstCaretOffsetOfItem(i); }},
      {"GetPageBreakBefore", [&](int i) { viewer->GetPageBreakBefore(i); }},
      {"SetPageBreakBefore", [&](int i) { viewer->SetPageBreakBefore(i, true); }},
      {"GetItemCheckpoint", [&](int i) { viewer->GetItemCheckpoint(i); }},
      {"SetSelectionBounds start", [&](int i) { viewer->SetSelectionBounds(i, 1, 0, 1); }},
      {"SetSelectionBounds end", [&](int i) { viewer->SetSelectionBounds(0, 1, i, 1); }},
  };
  for (const auto& [name, call] : accessors) {
    for (int bad : {-1, 3, 1000}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(bad));
      try {
        call(bad);
        ADD_FAILURE() << "no error";
      } catch (const ERichDocError& e) {
        EXPECT_STREQ(e.what(), "Item index is out of bounds");
      }
    }
    EXPECT_NO_THROW(call(2)) << name;
  }
  // The refused calls changed nothing.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(viewer->GetItemTag(i), TRDTag());
    EXPECT_FALSE(viewer->GetPageBreakBefore(i));
  }
  EXPECT_EQ(viewer->GetItemTag(2), TRDTag(1));
  EXPECT_TRUE(viewer->GetPageBreakBefore(2));
}

// ---------------------------------------------------------------------------
// Layout inside the size update, scroll position

TEST_F(RichDocTest, ScrollBarsComeAndGoInsideFormatAndTheLayoutUsesTheFinalWidth) {
  viewer->SetHScrollVisible(false);
  const std::string longLine =
      "A line of words long enough to wrap at the client width of the viewer, more than once at least.";
  // Short: no bar; the text wraps at the full client width.
  viewer->AddText(longLine, 0, 0);
  viewer->Format();
  EXPECT_FALSE(viewer->VScrollBarShown());
  const int fullWidth = viewer->ClientWidth();
  EXPECT_EQ(viewer->RDData().TextWidth(), fullWidth - 10);
  // Long: the bar appears inside the hand-over, and the lines wrap at the
  // client width that is left.
  for (int i = 0; i < 30; ++i) viewer->AddText(longLine, 0, 0);
  viewer->Format();
  EXPECT_TRUE(viewer->VScrollBarShown());
  EXPECT_EQ(viewer->ClientWidth(), fullWidth - viewer->VScrollBarWidth());
  EXPECT_EQ(viewer->RDData().TextWidth(), viewer->ClientWidth() - 10);
  EXPECT_LE(WidestRight(), viewer->ClientWidth() - 5);
  EXPECT_GE(viewer->YSize() * viewer->VerticalScrollUnit(), viewer->RDData().DocumentHeight());
  // Back to short: the bar goes and the width comes back.
  viewer->Clear();
  viewer->AddText(longLine, 0, 0);
  viewer->Format();
  EXPECT_FALSE(viewer->VScrollBarShown());
  EXPECT_EQ(viewer->RDData().TextWidth(), fullWidth - 10);
}

TEST_F(RichDocTest, ScrollPositionAcrossFormatClearTailAndResize) {
  window.show();
  AddLines(200);
  viewer->Format();
  ASSERT_TRUE(viewer->VScrollBarShown());
  const int last = viewer->VMax() - viewer->VPage() + 1;
  viewer->ScrollToV(40, true);
  ASSERT_EQ(viewer->VPos(), 40);

  // Formatting the same document again leaves the view where it was.
  viewer->Format();
  EXPECT_EQ(viewer->VPos(), 40);

  // A narrower window lays the document out again with the same item at the
  // top.
  const int topItem = viewer->RDData().GetFirstVisibleItem();
  viewer->SetBounds(0, 0, 200, 200);
  EXPECT_EQ(viewer->RDData().GetFirstVisibleItem(), topItem);

  // Appending with rdoScrollToEnd goes to the end; without it the view stays.
  AddLines(20);
  viewer->FormatTail();
  EXPECT_EQ(viewer->VPos(), viewer->VMax() - viewer->VPage() + 1);
  EXPECT_GT(viewer->VPos(), last);
  viewer->ScrollToV(10, true);
  viewer->SetOptions(viewer->Options() - rdoScrollToEnd);
  AddLines(5);
  viewer->FormatTail();
  EXPECT_EQ(viewer->VPos(), 10);
  EXPECT_EQ(viewer->RDData().LastFormattedItem(), 224);

  // A new document starts at its top.
  viewer->Clear();
  EXPECT_EQ(viewer->VPos(), 0);
  AddLines(200);
  viewer->Format();
  EXPECT_EQ(viewer->VPos(), 0);
  EXPECT_EQ(viewer->VScrollBar()->value(), 0);
}

TEST_F(RichDocTest, ScrollUnitKeepsTheRangeWithin32000Steps) {
  viewer->Format();  // makes the window (unit 10)
  HeightData& d = viewer->Data();
  ASSERT_EQ(viewer->VerticalScrollUnit(), 10);
  // 500000 / 32000 = 15 leaves 33333 steps: 16.
  d.SetHeight(500000);
  d.AdjustScrollStep();
  EXPECT_EQ(viewer->VerticalScrollUnit(), 16);
  // Back under 32000 steps of 10 pixels: 10 again.
  d.SetHeight(300000);
  d.AdjustScrollStep();
  EXPECT_EQ(viewer->VerticalScrollUnit(), 10);
  // Without the vertical bar the unit stays.
  viewer->SetVScrollVisible(false);
  d.SetHeight(500000);
  d.AdjustScrollStep();
  EXPECT_EQ(viewer->VerticalScrollUnit(), 10);
  viewer->SetVScrollVisible(true);

  // The setter: 0 is ignored; a unit giving more than 32000 steps only
  // while the bar is in use.
  viewer->SetVerticalScrollUnit(0);
  EXPECT_EQ(viewer->VerticalScrollUnit(), 10);
  viewer->SetVerticalScrollUnit(12);
  EXPECT_EQ(viewer->VerticalScrollUnit(), 10);  // 41666 steps
  viewer->SetVerticalScrollUnit(20);
  EXPECT_EQ(viewer->VerticalScrollUnit(), 20);
  viewer->SetVScrollVisible(false);
  viewer->SetVerticalScrollUnit(12);
  EXPECT_EQ(viewer->VerticalScrollUnit(), 12);
}

TEST_F(RichDocTest, ShortDocumentsAreShiftedByVerticalAlignment) {
  AddLines(2);
  viewer->Format();
  TRichDocRDData& d = viewer->RDData();
  const int room = viewer->ClientHeight() - d.DocumentHeight();
  ASSERT_GT(room, 0);
  const std::vector<std::pair<TTextLayout, int>> cases = {{tlTop, 0}, {tlCenter, room / 2}, {tlBottom, room}};
  for (const auto& [layout, shift] : cases) {
    viewer->SetVAlign(layout);
    EXPECT_EQ(d.GetVAlignShift(), shift);
    int x = -1, y = -1;
    d.GetOrigin(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, shift);
    EXPECT_EQ(d.GetVOffs(), -shift);
  }
  // Taller than the window: no shift.
  AddLines(100);
  viewer->Format();
  viewer->SetVAlign(tlCenter);
  EXPECT_EQ(d.GetVAlignShift(), 0);
}

TEST_F(RichDocTest, VerticalScrollsReportTheCheckpointTheKindAsksFor) {
  // Checkpoints with the raise-event flag on lines 20, 40 and 60 and after
  // the last line, one without it on line 30.
  const std::vector<std::pair<int, std::string>> marks = {{20, "first"}, {30, "quiet"}, {40, "second"}, {60, "third"}};
  for (int i = 0; i < 100; ++i) {
    for (const auto& [line, name] : marks)
      if (line == i) viewer->AddCheckpoint(name, name != "quiet", 0);
    viewer->AddText("Line " + std::to_string(i), 0, 0);
  }
  viewer->AddCheckpoint("end", true, 0);
  viewer->Format();
  viewer->SetVerticalScrollUnit(1);  // the view moves by pixels
  viewer->Format();
  TRichDocRDData& d = viewer->RDData();
  std::vector<std::string> reported;
  viewer->OnCheckpointVisible = [&](TCustomRichDoc* sender, const TRDCPInfo* cp) {
    EXPECT_EQ(sender, viewer);
    reported.push_back(cp ? cp->Name : "none");
  };
  // What one scroll to y (the band y..y + client height) reports.
  auto scrollTo = [&](TRDCPEventKind kind, int y) {
    viewer->SetCPEventKind(kind);
    reported.clear();
    viewer->ScrollToV(y, true);
    EXPECT_EQ(d.GetVOffs(), y);
    std::string all;
    for (const std::string& r : reported) all += (all.empty() ? "" : " ") + r;
    return all;
  };
  auto top = [&](int itemNo) { return viewer->GetCheckpointY(viewer->GetItemCheckpoint(itemNo)); };
  const int h = viewer->ClientHeight();
  const int first = top(20), quiet = top(30), second = top(40), third = top(60);
  const int end = d.DocumentHeight() - h;  // the last position: the end at the band's bottom
  ASSERT_GT(first - h, 10);
  ASSERT_LT(second - quiet, h);
  ASSERT_GT(second - first, h + 1);
  ASSERT_GT(third - second, h + 1);
  ASSERT_GT(end, third + 1);

  struct Case {
    TRDCPEventKind kind;
    int y;
    std::string expected;  // "none": reported as none; empty: nothing raised
  };
  const std::vector<Case> cases = {
      {rdcpeNone, first - h, ""},
      // The first one in the band (both edges count), once; none once one
      // lies below the band and none is in it (when one was reported).
      {rdcpeWhenVisible, 10, ""},
      {rdcpeWhenVisible, first - h, "first"},
      {rdcpeWhenVisible, first, ""},
      {rdcpeWhenVisible, first + 1, "none"},
      {rdcpeWhenVisible, quiet, "second"},
      {rdcpeWhenVisible, third - h / 2, "third"},
      {rdcpeWhenVisible, end, "end"},
      {rdcpeWhenVisible, third + 1, "none"},
      // The section the band's top is in: the first one at or below the top
      // when it is in the band, else the one before it (nothing before the
      // first); the end's when it is in the band.
      {rdcpeAsSectionStart, 0, ""},
      {rdcpeAsSectionStart, first - h, "first"},
      {rdcpeAsSectionStart, first + 1, ""},
      {rdcpeAsSectionStart, quiet, "second"},
      {rdcpeAsSectionStart, second + 1, ""},
      {rdcpeAsSectionStart, first + 1, "first"},
      {rdcpeAsSectionStart, end, "end"},
      {rdcpeAsSectionStart, third + 1, "third"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_EQ(scrollTo(cases[i].kind, cases[i].y), cases[i].expected);
  }

  // Without the raise-event flag the end's checkpoint does not count: at
  // the end none is in view, and the band is in the last section.
  d.PendingCheckpoint()->RaiseEvent = false;
  EXPECT_EQ(scrollTo(rdcpeWhenVisible, end), "none");
  EXPECT_EQ(scrollTo(rdcpeAsSectionStart, first + 1), "first");
  EXPECT_EQ(scrollTo(rdcpeAsSectionStart, end), "third");
  d.PendingCheckpoint()->RaiseEvent = true;

  // The end's checkpoint goes to an item added and not laid out yet, which
  // ends the search: "third" stays the last one reported, and no none.
  viewer->AddText("Tail", 0, 0);
  EXPECT_EQ(scrollTo(rdcpeWhenVisible, third + 2), "");
  EXPECT_EQ(scrollTo(rdcpeAsSectionStart, first + 1), "first");
}

TEST_F(RichDocTest, RepaintsFollowFormatInvalidateAndShowPageBreaks) {
  window.show();
  AddLines(10);
  viewer->Format();
  QApplication::processEvents();
  auto paintsOf = [&](const std::function<void()>& change) {
    viewer->paints = 0;
    change();
    QApplication::processEvents();
    return viewer->paints;
  };
  // Nothing changes size here, so only the option asks for a repaint.
  EXPECT_GT(paintsOf([&] { viewer->Format(); }), 0);
  EXPECT_GT(paintsOf([&] { viewer->SetBackgroundStyle(bsTiled); }), 0);
  EXPECT_GT(paintsOf([&] { viewer->SetPageBreakBefore(0, true); }), 0);
  EXPECT_GT(paintsOf([&] { viewer->TakeSoftPageBreaksFromPrint(PageStarts()); }), 0);
  EXPECT_EQ(viewer->RDData().SoftPageBreaks().size(), 2u);
  EXPECT_GT(paintsOf([&] { viewer->ClearSoftPageBreaks(); }), 0);
  EXPECT_EQ(paintsOf([&] { viewer->ClearSoftPageBreaks(); }), 0);  // there were none

  viewer->SetOptions(viewer->Options() - rdoFormatInvalidate - rdoShowPageBreaks);
  EXPECT_EQ(paintsOf([&] { viewer->Format(); }), 0);
  EXPECT_EQ(paintsOf([&] { viewer->SetBackgroundStyle(bsCentered); }), 0);
  EXPECT_EQ(paintsOf([&] { viewer->SetPageBreakBefore(0, false); }), 0);
  EXPECT_EQ(paintsOf([&] { viewer->TakeSoftPageBreaksFromPrint(PageStarts()); }), 0);
}

TEST_F(RichDocTest, BackgroundFixedToTheWindowMakesScrollingRepaint) {
  auto bitmap = std::make_unique<TBitmapGraphic>(plat::TBitmap(8, 8));
  viewer->SetBackgroundBitmap(std::move(bitmap));
  const std::vector<std::pair<TBackgroundStyle, bool>> cases = {
      {bsNoBitmap, false}, {bsStretched, true}, {bsTiled, true}, {bsTiledAndScrolled, false}, {bsCentered, true}};
  for (const auto& [backgroundStyle, fixed] : cases) {
    viewer->SetBackgroundStyle(backgroundStyle);
    EXPECT_EQ(viewer->BackgroundVisible(), fixed) << int(backgroundStyle);
  }
}

// ---------------------------------------------------------------------------
// Deferred events

TEST(RichDoc, DeferredEventsArriveOnceAfterThePostingCallReturns) {
  TRichDoc v;
  std::vector<std::string> got;
  v.OnRDDblClick = [&](TCustomRichDoc*, const std::string& word, int style) {
    got.push_back("dbl " + word + " " + std::to_string(style));
  };
  v.OnJump = [&](QObject*, int id) { got.push_back("jump " + std::to_string(id)); };
  v.OnRDMouseUp = [&](TCustomRichDoc*, plat::TMouseButton b, plat::TShiftState s, int item, int x, int y) {
    got.push_back("up " + std::to_string(b) + std::to_string(s) + " " + std::to_string(item) + " " +
                  std::to_string(x) + "," + std::to_string(y));
  };
  v.OnRDMouseDown = [&](TCustomRichDoc*, plat::TMouseButton, plat::TShiftState, int item, int, int) {
    got.push_back("down " + std::to_string(item));
  };
  v.OnClick = [&](QObject*) { got.push_back("click"); };
  v.OnDblClick = [&](QObject*) { got.push_back("dblclick"); };
  v.OnMouseMove = [&](QObject*, plat::TShiftState, int x, int y) {
    got.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  QObject source;
  v.OnDragDrop = [&](QObject*, QObject* s, int x, int) {
    got.push_back(std::string("drop ") + (s == &source ? "source " : "none ") + std::to_string(x));
  };
  v.OnEndDrag = [&](QObject*, QObject* t, int, int y) {
    got.push_back(std::string("end ") + (t ? "target " : "none ") + std::to_string(y));
  };

  auto record = [](TRDDeferredEventKind kind) {
    TRDDeferredEventRecord r;
    r.Kind = kind;
    return r;
  };
  TRDDeferredEventRecord dbl = record(rddeDblClick);
  dbl.Text = "word";
  dbl.Value = 3;
  v.PostDeferredEvent(dbl);
  TRDDeferredEventRecord jump = record(rddeJump);
  jump.Value = 42;
  v.PostDeferredEvent(jump);
  TRDDeferredEventRecord up = record(rddeMouseUp);
  up.Button = plat::mbRight;
  up.Shift = plat::ssShift;
  up.Value = 2;
  up.X = 10;
  up.Y = 20;
  v.PostDeferredEvent(up);
  TRDDeferredEventRecord down = record(rddeMouseDown);
  down.Value = -1;
  v.PostDeferredEvent(down);
  v.PostDeferredEvent(record(rddeClick));
  v.PostDeferredEvent(record(rddeControlDblClick));
  TRDDeferredEventRecord move = record(rddeMouseMove);
  move.X = 3;
  move.Y = 4;
  v.PostDeferredEvent(move);
  TRDDeferredEventRecord drop = record(rddeDragDrop);
  drop.Object = &source;
  drop.X = 7;
  v.PostDeferredEvent(drop);
  {
    // An object gone before delivery arrives as none.
    QObject target;
    TRDDeferredEventRecord end = record(rddeEndDrag);
    end.Object = &target;
    end.Y = 9;
    v.PostDeferredEvent(end);
  }
  EXPECT_TRUE(got.empty());
  QApplication::processEvents();
  EXPECT_EQ(got, (std::vector<std::string>{"dbl word 3", "jump 42", "up 11 2 10,20", "down -1", "click", "dblclick",
                                           "move 3,4", "drop source 7", "end none 9"}));
  got.clear();
  QApplication::processEvents();
  EXPECT_TRUE(got.empty());

  // A control destroyed with events still queued: they are dropped.
  {
    TRichDoc gone;
    gone.OnClick = [&](QObject*) { got.push_back("never"); };
    gone.PostDeferredEvent(record(rddeClick));
  }
  QApplication::processEvents();
  EXPECT_TRUE(got.empty());
}

// ---------------------------------------------------------------------------
// Auto-scroll

TEST_F(RichDocTest, DraggingOutsideTheWindowScrollsOnTheTimer) {
  plat::ScopedManualTimerClock clock;
  widgets::RecordingPointerService pointer;
  widgets::ScopedPointerService usePointer(&pointer);
  window.show();
  AddLines(300);
  viewer->Format();
  viewer->ScrollToV(100, true);

  SendMouse(*viewer, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 20, 20);
  EXPECT_TRUE(viewer->AutoScrollRunning());
  // 25 pixels above the window: 10 units every 100 ms.
  pointer.SetPos(ClientToGlobal(*viewer, 20, -25));
  SendMouse(*viewer, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 20, -25);
  EXPECT_EQ(viewer->AutoScrollStepV(), -10);
  clock.Advance(100);
  EXPECT_EQ(viewer->VPos(), 90);
  clock.Advance(200);
  EXPECT_EQ(viewer->VPos(), 70);
  // 5 pixels above: 1 unit.
  pointer.SetPos(ClientToGlobal(*viewer, 20, -5));
  SendMouse(*viewer, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 20, -5);
  clock.Advance(100);
  EXPECT_EQ(viewer->VPos(), 69);
  // Below the window: forward; the selection follows the pointer.
  const int h = viewer->ClientHeight();
  pointer.SetPos(ClientToGlobal(*viewer, 20, h + 30));
  SendMouse(*viewer, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 20, h + 30);
  clock.Advance(100);
  EXPECT_EQ(viewer->VPos(), 79);
  EXPECT_TRUE(viewer->SelectionExists());
  // Inside: no steps.
  SendMouse(*viewer, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 20, 30);
  clock.Advance(300);
  EXPECT_EQ(viewer->VPos(), 79);

  SendMouse(*viewer, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 20, 30);
  EXPECT_FALSE(viewer->AutoScrollRunning());
  EXPECT_EQ(clock.ActiveTimers(), 0);

  // Formatting anew stops a running timer too.
  viewer->StartAutoScrollTimer(true);
  EXPECT_TRUE(viewer->AutoScrollRunning());
  viewer->ClearFormatting();
  EXPECT_FALSE(viewer->AutoScrollRunning());
}

// After a scroll, a mouse move is made up at the pointer; when that move
// scrolls again (here the window's own mouse-move handler does), the second
// scroll makes up none, so nothing feeds itself without end.
TEST_F(RichDocTest, AMoveMadeUpAfterAScrollMakesUpNoneForTheScrollItCauses) {
  widgets::RecordingPointerService pointer;
  widgets::ScopedPointerService usePointer(&pointer);
  window.show();
  AddLines(300);
  viewer->Format();
  pointer.SetPos(ClientToGlobal(*viewer, 20, 20));
  int moves = 0;
  viewer->OnMouseMove = [&](QObject*, plat::TShiftState, int, int) {
    ++moves;
    viewer->ScrollToV(viewer->VPos() + 1, true);
  };
  viewer->ScrollToV(10, true);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(viewer->VPos(), 11);
}

// ---------------------------------------------------------------------------
// The mouse through the document data

TEST_F(RichDocTest, MouseSelectsWordsHoversAndFollowsHyperlinks) {
  widgets::RecordingPointerService pointer;
  widgets::ScopedPointerService usePointer(&pointer);
  window.show();
  viewer->AddText("Hours worked this week", 0, 0);
  viewer->AddText("Details", 4, 0);  // "Jump 1"
  viewer->SetFirstJumpNo(10);
  viewer->Format();
  const TRichDocRDData& d = viewer->RDData();
  const TRDDrawLineInfo& text = *d.DrawItems()[d.FirstDrawItemOfItem(0)];
  const TRDDrawLineInfo& link = *d.DrawItems()[d.FirstDrawItemOfItem(1)];
  const int textY = text.Top + text.Height / 2;
  const int linkX = link.Left + link.Width / 2, linkY = link.Top + link.Height / 2;

  int selects = 0;
  std::vector<int> hovers, jumps;
  std::vector<std::string> words;
  viewer->OnSelect = [&](QObject*) { ++selects; };
  viewer->OnRDMouseMove = [&](QObject*, int id) { hovers.push_back(id); };
  viewer->OnJump = [&](QObject*, int id) { jumps.push_back(id); };
  viewer->OnRDDblClick = [&](TCustomRichDoc*, const std::string& word, int styleNo) {
    words.push_back(word + "/" + std::to_string(styleNo));
  };

  // A drag across the text selects it; OnSelect follows the release.
  SendMouse(*viewer, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, text.Left + 2, textY);
  SendMouse(*viewer, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, text.Left + text.Width - 2, textY);
  SendMouse(*viewer, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, text.Left + text.Width - 2, textY);
  EXPECT_TRUE(viewer->SelectionExists());
  EXPECT_GE(selects, 1);
  EXPECT_FALSE(viewer->AutoScrollRunning());

  // A double click selects the word under the pointer and names it.
  const int wordX = text.Left + text.Width / 2;
  pointer.SetPos(ClientToGlobal(*viewer, wordX, textY));
  SendMouse(*viewer, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, wordX, textY);
  SendMouse(*viewer, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, wordX, textY);
  SendMouse(*viewer, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, wordX, textY);
  SendMouse(*viewer, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, wordX, textY);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_TRUE(words[0] == "worked/0" || words[0] == "this/0") << words[0];
  EXPECT_EQ(viewer->RDData().GetSelectedText(false), words[0].substr(0, words[0].find('/')));

  // Over the link: hovered (its number plus FirstJumpNo), the hand shown;
  // a click raises OnJump.
  SendMouse(*viewer, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, linkX, linkY);
  EXPECT_EQ(hovers, std::vector<int>{10});
  EXPECT_TRUE(viewer->Viewport()->testAttribute(Qt::WA_SetCursor));
  viewer->Deselect();
  SendMouse(*viewer, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, linkX, linkY);
  SendMouse(*viewer, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, linkX, linkY);
  EXPECT_EQ(jumps, std::vector<int>{10});
  // Pressed on the link, released elsewhere: no jump.
  SendMouse(*viewer, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, linkX, linkY);
  SendMouse(*viewer, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, text.Left + 2, textY);
  EXPECT_EQ(jumps, std::vector<int>{10});
  // Leaving the window ends the hover.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(viewer, &leave);
  EXPECT_EQ(hovers.back(), -1);
}

// ---------------------------------------------------------------------------
// Copying, the context menu, the cursor

TEST(RichDoc, CopyShortcuts) {
  struct Case {
    uint16_t Key;
    plat::TShiftState Shift;
    bool Copy, Cut, Paste;
  };
  const std::vector<Case> cases = {
      {'C', plat::ssCtrl, true, false, false},
      {'C', plat::ssCtrl | plat::ssShift, true, false, false},
      {'C', plat::ssCtrl | plat::ssAlt, false, false, false},
      {'C', 0, false, false, false},
      {plat::VK_INSERT, plat::ssCtrl, true, false, false},
      {plat::VK_INSERT, plat::ssShift, false, false, true},
      {'X', plat::ssCtrl, false, true, false},
      {'X', plat::ssCtrl | plat::ssAlt, false, false, false},
      {plat::VK_DELETE, plat::ssShift, false, true, false},
      {plat::VK_DELETE, 0, false, false, false},
      {'V', plat::ssCtrl, false, false, true},
      {'V', plat::ssCtrl | plat::ssAlt, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Key) + " " + std::to_string(c.Shift));
    EXPECT_EQ(TCustomRichDoc::IsCopyShortcut(c.Key, c.Shift), c.Copy);
    EXPECT_EQ(TCustomRichDoc::IsCutShortcut(c.Key, c.Shift), c.Cut);
    EXPECT_EQ(TCustomRichDoc::IsPasteShortcut(c.Key, c.Shift), c.Paste);
  }
}

TEST_F(RichDocTest, CtrlCCopiesTheSelectionAsTextWithTheCopyEvent) {
  plat::RecordingClipboard clipboard;
  viewer->AddText("Hello world", 0, 0);
  viewer->Format();
  int copies = 0;
  viewer->OnCopy = [&](QObject* sender) {
    EXPECT_EQ(sender, viewer);
    ++copies;
  };
  // Nothing selected: nothing copied.
  SendKey(viewer, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(copies, 0);
  viewer->SetSelectionBounds(0, 7, 0, 12);
  ASSERT_TRUE(viewer->SelectionExists());
  SendKey(viewer, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(copies, 0);
  SendKey(viewer, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(clipboard.Data(plat::kMimeText), "world");
  // The copy message does the same.
  EXPECT_EQ(viewer->Perform(WM_COPY), 1);
  EXPECT_EQ(copies, 2);
}

TEST_F(RichDocTest, SavesRTFWithItsColourAndEvents) {
  viewer->AddText("See ", 0, 0);
  viewer->AddText("the site", 4, -1);
  viewer->Format();  // numbers the hyperlinks
  viewer->SetColor(0x00F0E0);
  viewer->OnSaveRTFExtra = [&](TCustomRichDoc* sender, TRDRTFSaveArea area, const TCustomRDInfo* obj, int index1,
                               int, bool inStyleSheet, std::string& code) {
    EXPECT_EQ(sender, viewer);
    if (area == rdrtfsDocument) code = "{\\*\\generator Vantor;}";
    if (area == rdrtfsTextStyle && index1 == 4 && obj == &style.TextStyles()[4] && !inStyleSheet) code = "\\v0";
  };
  viewer->OnURLNeeded = [&](TCustomRichDoc*, int id, std::string& url) { url = "http://example.com/" + std::to_string(id); };
  std::string rtf;
  ASSERT_TRUE(viewer->SaveRTFToStream(rtf, false));
  auto has = [](const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; };
  EXPECT_TRUE(has(rtf, "\\red224\\green240\\blue0;}{\\*\\generator Vantor;}\r\n\\uc1")) << rtf;
  EXPECT_TRUE(has(rtf, "{\\field{\\*\\fldinst HYPERLINK \"http://example.com/0\"}{\\fldrslt\\plain "
                       "\\f0\\ul\\fs20\\cf11\\v0 the site}}}"))
      << rtf;
  // The hyperlink event comes before the URL.
  viewer->OnWriteHyperlink = [&](TCustomRichDoc*, int id, TCustomRDData* data, int itemNo, TRDSaveFormat format,
                                 std::string& target, std::string& extras) {
    EXPECT_EQ(data, &viewer->RDData());
    EXPECT_EQ(itemNo, 1);
    EXPECT_EQ(format, rdsfRTF);
    target = "http://example.com/link" + std::to_string(id);
    extras = "\\o \"tip\"";
  };
  rtf.clear();
  ASSERT_TRUE(viewer->SaveRTFToStream(rtf, false));
  EXPECT_TRUE(has(rtf, "HYPERLINK \"http://example.com/link0\" \\\\o \"tip\"}")) << rtf;

  // The selection only.
  viewer->SetSelectionBounds(0, 2, 0, 4);
  std::string selection;
  ASSERT_TRUE(viewer->SaveRTFToStream(selection, true));
  EXPECT_TRUE(has(selection, "\\plain \\f0\\fs20 ee}")) << selection;
  std::string text;
  ASSERT_TRUE(viewer->SaveTextToStream("", text, 80, true, false));
  EXPECT_EQ(text, "ee");

  // A file, and one that cannot be written.
  QTemporaryDir dir;
  const std::string file = dir.path().toStdString() + "/report.rtf";
  ASSERT_TRUE(viewer->SaveRTFToFile(file, false));
  EXPECT_EQ(plat::ReadFileBytes(file), rtf);
  EXPECT_FALSE(viewer->SaveRTFToFile(dir.path().toStdString() + "/missing/report.rtf", false));

  // The settings of an RTF reader are made on first read; the data
  // answers them.
  EXPECT_EQ(viewer->RDData().GetRTFReadProperties(), &viewer->RTFReadProperties());
  TRDRTFReaderProperties props;
  props.SetParaStyleNo(2);
  viewer->SetRTFReadProperties(props);
  EXPECT_EQ(viewer->RTFReadProperties().ParaStyleNo(), 2);
}

// Records the context menu requests that reach it.
class MenuHost : public QWidget {
 public:
  int requests = 0;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    ++requests;
    event->accept();
  }
};

TEST(RichDoc, RightClickOpensThePopupMenuAfterTheDocumentSawTheRelease) {
  TRDStyle style;
  MenuHost host;
  host.resize(200, 100);
  auto* v = new TRichDoc(&host);
  v->SetBounds(0, 0, 200, 100);
  v->SetStyle(&style);
  v->AddText("Some text to click", 0, 0);
  v->Format();
  host.show();
  std::vector<std::string> order;
  v->OnRDMouseUp = [&](TCustomRichDoc*, plat::TMouseButton b, plat::TShiftState, int, int, int) {
    if (b == plat::mbRight) order.push_back("mouse up");
  };
  // Without a menu the request goes on to the parent.
  SendMouse(*v, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 20, 10);
  EXPECT_EQ(host.requests, 0);
  SendMouse(*v, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, 20, 10);
  EXPECT_EQ(order, std::vector<std::string>{"mouse up"});
  EXPECT_EQ(host.requests, 1);
  // With one, the menu opens and the parent hears nothing.
  QMenu menu;
  menu.addAction("Add Page Break");
  QObject::connect(&menu, &QMenu::aboutToShow, [&] { order.push_back("menu"); });
  v->SetPopupMenu(&menu);
  SendMouse(*v, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 20, 10);
  SendMouse(*v, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, 20, 10);
  EXPECT_EQ(order, (std::vector<std::string>{"mouse up", "mouse up", "menu"}));
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(host.requests, 1);
  menu.hide();
}

TEST_F(RichDocTest, DocumentCursorIsShownOverTheClientAreaApartFromTheProperty) {
  window.show();
  viewer->ShowDocumentCursor(crJump);
  EXPECT_EQ(viewer->Cursor(), plat::crIBeam);
  EXPECT_TRUE(viewer->Viewport()->testAttribute(Qt::WA_SetCursor));
  viewer->ShowDocumentCursor(plat::crArrow);
  EXPECT_EQ(viewer->Viewport()->cursor().shape(), Qt::ArrowCursor);
  viewer->ShowDocumentCursor(viewer->Cursor());
  EXPECT_FALSE(viewer->Viewport()->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(viewer->Viewport()->cursor().shape(), Qt::IBeamCursor);
}

// ---------------------------------------------------------------------------
// Painting

// The texts a paint of the control draws, each followed by a blank.
std::string PaintedText(TCustomRichDoc& v) {
  plat::RecordingCanvas canvas;
  canvas.SelectClipRect(nullptr);
  v.PaintTo(canvas);
  std::string text;
  for (const auto& r : canvas.Records())
    if (r.Kind == plat::RecordingCanvas::Op::Text) text += plat::QStringToAnsi(QString::fromStdU16String(r.Text)) + " ";
  return text;
}

TEST(RichDoc, WithoutAStyleSheetPaintsTheMessageWithItsName) {
  TRichDoc v;
  v.setObjectName("RichDocEdit1");
  v.SetBounds(0, 0, 300, 100);
  v.HandleNeeded();
  const std::string text = PaintedText(v);
  EXPECT_NE(text.find("Style is not defined"), std::string::npos) << text;
  EXPECT_NE(text.find("Create a TRDStyle object and assign it to RichDocEdit1.Style"), std::string::npos) << text;
}

// A style sheet destroyed while controls show documents with it: each
// control hears of it and is left without a sheet, so that painting shows
// the message and formatting lays nothing out (nothing reads the freed
// sheet). A control gone first is not told.
TEST(RichDoc, ADestroyedStyleSheetLeavesTheControlsWithoutOne) {
  auto sheet = std::make_unique<TRDStyle>();
  sheet->Color = 0x00FF00;
  TRichDoc v, other;
  v.setObjectName("RichDoc1");
  v.SetBounds(0, 0, 300, 100);
  {
    TRichDoc gone;
    gone.SetStyle(sheet.get());
  }
  for (TRichDoc* control : {&v, &other}) {
    control->SetStyle(sheet.get());
    control->AddText("Line", 0, 0);
    control->Format();
  }
  ASSERT_EQ(v.RDData().DrawItems().Count(), 1);
  EXPECT_EQ(v.DocumentColor(), 0x00FF00);
  v.SetSelectionBounds(0, 1, 0, 5);
  sheet.reset();
  {
    // Copying and saving read no sheet either; RTF needs one.
    plat::RecordingClipboard clipboard;
    std::string out;
    v.CopySelectionDefaultFormats();
    EXPECT_TRUE(v.SaveDocumentStream(out, false));
    EXPECT_FALSE(v.SaveRTFToStream(out, false));
  }
  for (TRichDoc* control : {&v, &other}) {
    EXPECT_EQ(control->Style(), nullptr);
    EXPECT_EQ(control->DocumentColor(), clWindow);
  }
  {
    // The mouse does nothing without a sheet, a double click on the word
    // laid out before included.
    widgets::RecordingPointerService pointer;
    widgets::ScopedPointerService usePointer(&pointer);
    int words = 0;
    v.OnRDDblClick = [&](TCustomRichDoc*, const std::string&, int) { ++words; };
    v.SetOptions(v.Options() + rdoDblClickSelectsWord);
    const TRDDrawLineInfo& line = *v.RDData().DrawItems()[0];
    const int x = line.Left + line.Width / 2, y = line.Top + line.Height / 2;
    pointer.SetPos(ClientToGlobal(v, x, y));
    SendMouse(v, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, x, y);
    SendMouse(v, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, x, y);
    SendMouse(v, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, x, y);
    SendMouse(v, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, x, y);
    EXPECT_EQ(words, 0);
    int s = 0, so = 0, e = 0, eo = 0;
    v.RDData().GetSelectionBoundsItems(s, so, e, eo, true);
    EXPECT_EQ(std::make_tuple(s, so, e, eo), std::make_tuple(0, 1, 0, 5));
  }
  v.SetBackgroundStyle(bsTiled);
  v.Format();
  v.SetBounds(0, 0, 280, 120);
  const std::string text = PaintedText(v);
  EXPECT_NE(text.find("Style is not defined"), std::string::npos) << text;

  // Another sheet takes its place; a sheet given up is no longer heard.
  TRDStyle next;
  {
    TRDStyle passing;
    v.SetStyle(&passing);
    v.SetStyle(&next);
  }
  EXPECT_EQ(v.Style(), &next);
  v.Format();
  EXPECT_EQ(v.RDData().DrawItems().Count(), 1);
}

// ---------------------------------------------------------------------------
// The document stream

// Reads a stream as a whole document into the viewer and applies its layout
// record; answers whether it was read to its end.
bool LoadDocument(TCustomRichDoc& v, const std::string& stream) {
  int index = 0, count = 0;
  TColor color = clNone;
  TRDLayoutInfo layout;
  const bool ok = v.RDData().ReadDocumentStream(stream, index, count, false, true, kRDFFirstParaAsStored,
                                                &v.Background(), color, &layout);
  v.ApplyLayoutInfo(layout);
  return ok;
}

// The stream carries the control's layout: margins, text widths and reading
// order, which a viewer reading it takes over; a read without a layout
// record leaves the viewer's own.
TEST_F(RichDocTest, DocumentStreamCarriesTheLayout) {
  viewer->SetRDFOptions(viewer->RDFOptions() + rdfoSaveLayout);
  viewer->SetLeftMargin(7);
  viewer->SetRightMargin(8);
  viewer->SetTopMargin(9);
  viewer->SetBottomMargin(10);
  viewer->SetMinTextWidth(100);
  viewer->SetMaxTextWidth(600);
  viewer->SetBiDiMode(rdbdLeftToRight);
  AddLines(2);
  std::string stream;
  ASSERT_TRUE(viewer->SaveDocumentStream(stream, false));

  TestViewer* other = new TestViewer(&window);
  other->SetStyle(&style);
  other->SetRDFOptions(other->RDFOptions() + rdfoLoadLayout);
  ASSERT_TRUE(LoadDocument(*other, stream));
  EXPECT_EQ(other->GetItemCount(), 2);
  EXPECT_EQ(std::make_tuple(other->LeftMargin(), other->RightMargin(), other->TopMargin(), other->BottomMargin(),
                            other->MinTextWidth(), other->MaxTextWidth(), other->BiDiMode()),
            std::make_tuple(7, 8, 9, 10, 100, 600, rdbdLeftToRight));

  // Without the layout option nothing is written, and nothing is taken.
  TestViewer* plain = new TestViewer(&window);
  plain->SetStyle(&style);
  plain->SetRDFOptions(plain->RDFOptions() + rdfoLoadLayout);
  viewer->SetRDFOptions(viewer->RDFOptions() - rdfoSaveLayout);
  stream.clear();
  ASSERT_TRUE(viewer->SaveDocumentStream(stream, false));
  ASSERT_TRUE(LoadDocument(*plain, stream));
  EXPECT_EQ(std::make_tuple(plain->LeftMargin(), plain->MaxTextWidth(), plain->BiDiMode()),
            std::make_tuple(5, 0, rdbdUnspecified));
}

// A background read from the stream is shown as one set through the
// properties is: one fixed to the window makes scrolling repaint. A read
// that fails after the background record keeps the background it took; a
// stream without one, or a viewer that does not load backgrounds, leaves the
// viewer's as it was.
TEST_F(RichDocTest, DocumentStreamBackgroundIsShownOnceRead) {
  viewer->SetBackgroundBitmap(std::make_unique<TBitmapGraphic>(plat::TBitmap(8, 8)));
  viewer->SetRDFOptions(viewer->RDFOptions() + rdfoSaveBack);
  AddLines(2);
  auto loaded = [&](TBackgroundStyle backgroundStyle, const std::string& tail = std::string()) {
    viewer->SetBackgroundStyle(backgroundStyle);
    std::string stream;
    EXPECT_TRUE(viewer->SaveDocumentStream(stream, false));
    auto* other = new TestViewer(&window);
    other->SetStyle(&style);
    other->SetRDFOptions(other->RDFOptions() + rdfoLoadBack);
    EXPECT_EQ(LoadDocument(*other, stream + tail), tail.empty());
    EXPECT_EQ(other->Background().Style, backgroundStyle);
    return other;
  };
  const std::vector<std::pair<TBackgroundStyle, bool>> cases = {
      {bsNoBitmap, false}, {bsStretched, true}, {bsTiled, true}, {bsTiledAndScrolled, false}, {bsCentered, true}};
  for (const auto& [backgroundStyle, fixed] : cases)
    EXPECT_EQ(loaded(backgroundStyle)->BackgroundVisible(), fixed) << int(backgroundStyle);
  // A record that announces more lines than follow fails the read.
  EXPECT_TRUE(loaded(bsTiled, "0 3 0 0 0 0\r\nLine\r\n")->BackgroundVisible());

  // Not saved, or not loaded: the reader's own background stays.
  TestViewer* reader = loaded(bsTiled);
  viewer->SetRDFOptions(viewer->RDFOptions() - rdfoSaveBack);
  std::string stream;
  ASSERT_TRUE(viewer->SaveDocumentStream(stream, false));
  ASSERT_TRUE(LoadDocument(*reader, stream));
  EXPECT_EQ(reader->Background().Style, bsTiled);
  EXPECT_TRUE(reader->BackgroundVisible());
  viewer->SetRDFOptions(viewer->RDFOptions() + rdfoSaveBack);
  viewer->SetBackgroundStyle(bsTiledAndScrolled);
  stream.clear();
  ASSERT_TRUE(viewer->SaveDocumentStream(stream, false));
  reader->SetRDFOptions(reader->RDFOptions() - rdfoLoadBack);
  ASSERT_TRUE(LoadDocument(*reader, stream));
  EXPECT_EQ(reader->Background().Style, bsTiled);
  EXPECT_TRUE(reader->BackgroundVisible());
}

// A document holding a registered widget control, saved and read back with
// the viewer's default options: the widget comes back of its class with its
// state and its size (not its class's), and the text after it too.
TEST_F(RichDocTest, DocumentStreamCarriesRegisteredWidgets) {
  RegisterWidgetControlClass(
      "TStreamedButton", [] { return new QPushButton(); },
      [](const QWidget& w) { return plat::QStringToAnsi(static_cast<const QPushButton&>(w).text()); },
      [](QWidget& w, std::string_view bytes) {
        static_cast<QPushButton&>(w).setText(plat::AnsiToQString(std::string(bytes)));
        return true;
      });
  std::unique_ptr<IRDControl> control = CreateControlByClassName("TStreamedButton");
  static_cast<QPushButton*>(static_cast<TRDWidgetControl*>(control.get())->Widget())->setText("Press");
  control->SetWidth(150);
  control->SetHeight(40);
  viewer->AddText("before", 0, 0);
  viewer->AddItem("", std::make_unique<TRDControlItemInfo>(&viewer->RDData(), std::move(control), rdvaBaseline));
  viewer->AddText("after", 0, -1);
  std::string stream;
  ASSERT_TRUE(viewer->SaveDocumentStream(stream, false));

  TestViewer* other = new TestViewer(&window);
  other->SetStyle(&style);
  ASSERT_TRUE(LoadDocument(*other, stream));
  ASSERT_EQ(other->GetItemCount(), 3);
  EXPECT_EQ(other->GetItemText(2), "after");
  auto* item = dynamic_cast<TRDControlItemInfo*>(other->GetItem(1));
  ASSERT_TRUE(item && item->Control);
  auto* button = qobject_cast<QPushButton*>(static_cast<TRDWidgetControl*>(item->Control.get())->Widget());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Press");
  EXPECT_EQ(button->size(), QSize(150, 40));
  EXPECT_EQ(button->parentWidget(), other->Viewport());
  UnregisterControlClass("TStreamedButton");
}

// ---------------------------------------------------------------------------
// Embedded widgets

TEST_F(RichDocTest, EmbeddedWidgetsLiveInTheClientAreaAndKeepTheirOwnTag) {
  RegisterWidgetControlClass("TTestButton", [] {
    auto* b = new QPushButton("Press");
    b->resize(60, 24);
    b->setProperty("tag", 77);  // the widget's own value, never touched
    return b;
  });
  std::unique_ptr<IRDControl> control = CreateControlByClassName("TTestButton");
  ASSERT_NE(control, nullptr);
  auto* widget = static_cast<TRDWidgetControl*>(control.get())->Widget();
  QPointer<QWidget> alive(widget);
  EXPECT_EQ(control->ClassName(), "TTestButton");

  control->SetParentHost(viewer);
  EXPECT_EQ(widget->parentWidget(), viewer->Viewport());
  window.show();
  AddLines(30);
  viewer->AddItem("", std::make_unique<TRDControlItemInfo>(&viewer->RDData(), std::move(control), rdvaBaseline));
  viewer->Format();
  EXPECT_TRUE(widget->isVisible());
  const TRichDocRDData& d = viewer->RDData();
  const TRDDrawLineInfo& place = *d.DrawItems()[d.FirstDrawItemOfItem(30)];
  const int spacing = 1;
  EXPECT_EQ(TRDScroller::ControlDocTop(widget), place.Top + spacing);
  EXPECT_EQ(widget->x(), place.Left + spacing);
  EXPECT_EQ(widget->y(), place.Top + spacing);

  // Scrolling moves it; the document top follows, the widget's own value
  // stays.
  viewer->ScrollToV(5, true);
  EXPECT_EQ(TRDScroller::ControlDocTop(widget), place.Top + spacing - 5 * viewer->VerticalScrollUnit());
  EXPECT_EQ(widget->y(), place.Top + spacing - 5 * viewer->VerticalScrollUnit());
  EXPECT_EQ(widget->property("tag").toInt(), 77);

  // Clearing the document frees it.
  viewer->Clear();
  EXPECT_TRUE(alive.isNull());
  UnregisterControlClass("TTestButton");
}

// ---------------------------------------------------------------------------
// A viewer in a window with real fonts

TEST_F(RichDocTest, RendersAStyledDocumentWithASelectionAndAScrollBar) {
  constexpr TColor kPaper = plat::RGB(0xFF, 0xFD, 0xF0);
  constexpr TColor kSel = plat::RGB(0x33, 0x66, 0xCC);
  style.Color = kPaper;
  style.SelColor = kSel;
  style.InactiveSelColor = kSel;
  style.SelTextColor = clWhite;
  style.InactiveSelTextColor = clWhite;
  style.TextStyles()[0].FontName = "Arial";
  style.TextStyles()[1].Size = 14;
  style.TextStyles()[2].FontName = "Times New Roman";
  style.TextStyles()[3].FontName = "Courier New";
  window.resize(360, 260);
  viewer->SetBounds(10, 10, 340, 240);
  window.show();

  viewer->AddText("Weekly Report", 1, 1);
  viewer->AddText("01/03/2000 - 01/14/2000", 2, 1);
  viewer->AddText("", 0, 0);
  viewer->AddText("Pat Sample", 3, 0);
  viewer->AddText("Employee # 2047", 3, 0);
  for (int week = 1; week <= 12; ++week) {
    viewer->AddText("Week " + std::to_string(week), 0, 0);
    viewer->AddText("   40.00 hours", 3, -1);
    viewer->AddText("  see details", 4, -1);
  }
  viewer->AddText("Gross pay for the whole range is shown at the end of the report, after every week.", 0, 0);
  viewer->Format();
  ASSERT_TRUE(viewer->VScrollBarShown());
  viewer->SetSelectionBounds(3, 1, 6, 6);
  ASSERT_TRUE(viewer->SelectionExists());

  const QImage image = viewer->grab().toImage();
  const std::string path = testsupport::OutputDir() + "/richdoc-viewer.png";
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;

  // The paper is the style sheet's colour; the selection's background shows
  // on the first row of the selected heading.
  const TRichDocRDData& d = viewer->RDData();
  const TRDDrawLineInfo& heading = *d.DrawItems()[d.FirstDrawItemOfItem(3)];
  const int frame = 2;
  EXPECT_EQ(PixelAt(image, frame + viewer->ClientWidth() - 2, frame + 2), kPaper);
  EXPECT_EQ(PixelAt(image, frame + heading.Left + 1, frame + heading.Top), kSel);
  // The bar stands at the right edge inside the frame.
  EXPECT_EQ(viewer->VScrollBar()->geometry().right(), viewer->Width() - 1 - frame);
}

}  // namespace
}  // namespace richdoc
