// Copying the selection: the formats offered by the registered writers, in
// order, on a recording clipboard.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/draw/RecordingClipboard.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/io/RDStreamReader.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/select/RDCopy.h"
#include "richdoc/core/select/SelectTestSupport.h"
#include "richdoc/core/text/RDText.h"

namespace richdoc {
namespace {

using namespace selecttest;
using Strings = std::vector<std::string>;

// A picture that fails when drawn.
class TFailingGraphic : public TGraphic {
 public:
  static const TGraphicClass& Class() {
    static const TGraphicClass c{"TFailingGraphic", [] { return std::make_unique<TFailingGraphic>(); }};
    return c;
  }
  const TGraphicClass& GraphicClass() const override { return Class(); }
  bool Empty() const override { return false; }
  int Width() const override { return 4; }
  int Height() const override { return 4; }
  void Draw(plat::TCanvas&, const plat::TRect&) const override { throw std::runtime_error("cannot draw"); }
  std::string SaveToBytes() const override { return {}; }
  void LoadFromBytes(std::string_view) override {}
};

// Items: 0 "café", 1 "def" (a new paragraph), 2 a 6 x 3 bitmap picture,
// 3 "ghi" (a new paragraph).
class RDCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = RDCopyWriters();
    // The tests register the writers they need (the RTF writer that copy
    // starts with is tested on its own below).
    RDCopyWriters().RTF = nullptr;
    doc.Add("caf\xE9");
    doc.Add("def");
    plat::TBitmap bitmap(6, 3);
    auto picture =
        std::make_unique<TRDGraphicItemInfo>(&doc.Data, std::make_unique<TBitmapGraphic>(bitmap), rdvaBaseline);
    picture->ParaNo = -1;
    doc.Data.AppendItem("", std::move(picture));
    doc.Add("ghi");
    doc.Format();
  }
  void TearDown() override { RDCopyWriters() = saved; }

  bool Copy() { return doc.Data.CopyToClipboard(0x123456, &background); }
  // The copied document stream (after its length) read into pasted: the
  // items read, or -1 when the read fails.
  int ReadCopiedBlock(TSelectDoc& pasted) {
    const std::string block = clipboard.Data(kRDFClipboardMime);
    int index = 0, count = 0;
    TColor color = clNone;
    if (block.size() < 4 || !pasted.Data.ReadDocumentStream(std::string_view(block).substr(4), index, count, true,
                                                             false, kRDFFirstParaAsStored, nullptr, color, nullptr))
      return -1;
    return count;
  }

  TRDCopyWriters saved;
  plat::RecordingClipboard clipboard;
  TRDBackground background{false};
  TSelectDoc doc{200};
};

TEST_F(RDCopy, NothingWithoutASelection) {
  EXPECT_FALSE(Copy());
  doc.Data.SetSelection(0, 2, 0, 2);
  EXPECT_FALSE(Copy());
  EXPECT_EQ(clipboard.Opens, 0);
  EXPECT_EQ(doc.Data.CopyEvents, 0);
}

TEST_F(RDCopy, TextIsUtf8WithLineBreaks) {
  doc.Data.SetSelection(0, 3, 3, 2);
  ASSERT_TRUE(Copy());
  EXPECT_EQ(clipboard.Opens, 1);
  EXPECT_EQ(clipboard.Closes, 1);
  EXPECT_EQ(doc.Data.CopyEvents, 1);
  // Without an RTF writer the document stream and the text (the picture
  // has no text form, and it is not the whole selection). The stream comes
  // after its length.
  EXPECT_EQ(clipboard.MimeTypes(), (Strings{std::string(kRDFClipboardMime), "text/plain"}));
  const std::string block = clipboard.Data(kRDFClipboardMime);
  ASSERT_GT(block.size(), 4u);
  EXPECT_EQ(Int32LEAt(block, 0), static_cast<int32_t>(block.size() - 4));
  EXPECT_EQ(block.substr(4, 8), "-8 1 3\r\n");
  TSelectDoc pasted;
  ASSERT_EQ(ReadCopiedBlock(pasted), 4);
  EXPECT_EQ(pasted.Data.GetItemTextRaw(0), "f\xE9");
  EXPECT_EQ(pasted.Data.GetItemTextRaw(3), "g");
  EXPECT_EQ(clipboard.Data("text/plain"), "f\xC3\xA9\r\ndef\r\ng");
  EXPECT_EQ(doc.Data.GetSelectedText(false), "f\xE9\r\ndef\r\ng");
  EXPECT_EQ(doc.Data.GetSelectedText(true), std::string("f\0\xE9\0\r\0\n\0d\0e\0f\0\r\0\n\0g\0", 20));
}

TEST_F(RDCopy, TextIsCopiedWhenEitherTextOptionIsSet) {
  doc.Data.SetSelection(0, 1, 0, 5);
  struct TCase {
    TRDOptions options;
    bool copyEvent;
    bool copied;
    Strings formats;
  } cases[] = {
      {{rdoAutoCopyText}, false, true, {"text/plain"}},
      {{rdoAutoCopyUnicodeText}, false, true, {"text/plain"}},
      {{rdoAutoCopyText, rdoAutoCopyUnicodeText}, false, true, {"text/plain"}},
      {{}, true, true, {}},
      {{}, false, false, {}},
  };
  for (const TCase& c : cases) {
    doc.Data.Options = c.options;
    doc.Data.EventsAssigned = c.copyEvent;
    clipboard.Formats.clear();
    EXPECT_EQ(Copy(), c.copied) << c.options.Word();
    EXPECT_EQ(clipboard.MimeTypes(), c.formats) << c.options.Word();
  }
  EXPECT_EQ(clipboard.Data("text/plain"), "");
}

TEST_F(RDCopy, RegisteredWritersOfferTheirFormatsInOrder) {
  std::vector<TColor> colors;
  std::vector<const TRDBackground*> backgrounds;
  RDCopyWriters().DocumentStream = [&](TCustomRDFormattedData& data, TColor color, const TRDBackground* back,
                                       std::string& out) {
    EXPECT_EQ(&data, &doc.Data);
    colors.push_back(color);
    backgrounds.push_back(back);
    out = "STREAM";
    return true;
  };
  RDCopyWriters().RTF = [&](TCustomRDFormattedData&, TColor color, const TRDBackground* back, std::string& out) {
    colors.push_back(color);
    backgrounds.push_back(back);
    out = "{\\rtf1 def}";
    return true;
  };
  doc.Data.SetSelection(1, 1, 1, 4);
  ASSERT_TRUE(Copy());
  EXPECT_EQ(clipboard.MimeTypes(), (Strings{std::string(kRDFClipboardMime), "text/plain", "text/rtf"}));
  EXPECT_EQ(clipboard.Data(kRDFClipboardMime), std::string("\x06\0\0\0STREAM", 10));
  EXPECT_EQ(clipboard.Data("text/rtf"), "{\\rtf1 def}");
  EXPECT_EQ(clipboard.Data("text/plain"), "def");
  EXPECT_EQ(colors, (std::vector<TColor>{0x123456, 0x123456}));
  EXPECT_EQ(backgrounds, (std::vector<const TRDBackground*>{&background, &background}));
  // A writer that cannot write offers nothing.
  RDCopyWriters().RTF = [](TCustomRDFormattedData&, TColor, const TRDBackground*, std::string&) { return false; };
  ASSERT_TRUE(Copy());
  EXPECT_EQ(clipboard.MimeTypes(), (Strings{std::string(kRDFClipboardMime), "text/plain"}));
  // The document's plain-text writer takes over the text.
  RDCopyWriters().Text = [](const TCustomRDData&, const TRDItemRange& range, int lineWidth, bool textOnly,
                            bool unicode, std::string& out) {
    out = unicode ? std::string("x\0", 2) : "x";
    return range.StartItemNo == 1 && range.EndOffs == 4 && lineWidth == 80 && textOnly;
  };
  ASSERT_TRUE(Copy());
  EXPECT_EQ(clipboard.Data("text/plain"), "x");
}

TEST_F(RDCopy, TheOnePictureOfTheSelectionIsCopiedAsAnImage) {
  doc.Data.SetSelection(2, 0, 2, 1);
  ASSERT_EQ(doc.Data.GetSingleSelectedItem(), doc.Data.GetItem(2)->SelectedGraphic());
  ASSERT_TRUE(Copy());
  EXPECT_EQ(clipboard.MimeTypes(), (Strings{std::string(kRDFClipboardMime), "text/plain", "image"}));
  EXPECT_EQ(clipboard.Image.Width(), 6);
  EXPECT_EQ(clipboard.Image.Height(), 3);
  // A picture that fails is left out; the other formats stay.
  static_cast<TRDGraphicItemInfo*>(doc.Data.GetItem(2))->Image = std::make_unique<TFailingGraphic>();
  RDCopyWriters().RTF = [](TCustomRDFormattedData&, TColor, const TRDBackground*, std::string& out) {
    out = "{\\rtf1}";
    return true;
  };
  ASSERT_TRUE(Copy());
  EXPECT_EQ(clipboard.MimeTypes(), (Strings{std::string(kRDFClipboardMime), "text/plain", "text/rtf"}));
}

TEST_F(RDCopy, NoMemoryAndTheClipboardIsClosed) {
  RDCopyWriters().DocumentStream = [](TCustomRDFormattedData&, TColor, const TRDBackground*, std::string&) -> bool {
    throw std::bad_alloc();
  };
  doc.Data.SetSelection(1, 1, 1, 4);
  try {
    Copy();
    ADD_FAILURE() << "no error";
  } catch (const ERichDocError& e) {
    EXPECT_STREQ(e.what(), "No memory");
  }
  EXPECT_EQ(clipboard.Opens, 1);
  EXPECT_EQ(clipboard.Closes, 1);
  EXPECT_FALSE(clipboard.IsOpen());
}

TEST_F(RDCopy, TheDocumentsRTFWriterOffersRichText) {
  RDCopyWriters().RTF = saved.RTF;
  doc.Data.Options.Include(rdoAutoCopyRTF);
  doc.Data.SetSelection(0, 3, 1, 3);
  ASSERT_TRUE(Copy());
  EXPECT_EQ(clipboard.MimeTypes(), (Strings{std::string(kRDFClipboardMime), "text/plain", "text/rtf"}));
  const std::string rtf = clipboard.Data("text/rtf");
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u) << rtf;
  // The selected parts, the paragraph between them ended.
  const std::string body = rtf.substr(rtf.find("}\r\n\\uc"));
  EXPECT_NE(body.find("\\plain \\f0\\fs20 f\\'e9\r\n\\par"), std::string::npos) << body;
  EXPECT_NE(body.find("\\plain \\f0\\fs20 de}"), std::string::npos) << body;
  // The document colour joins the colour table.
  EXPECT_NE(rtf.find("\\red86\\green52\\blue18;}"), std::string::npos) << rtf;
}

// The selection of a Unicode item counts its stored bytes, two a
// character; every format takes the characters selected, no more.
TEST_F(RDCopy, UnicodeItemsCopyTheSelectedCharacters) {
  RDCopyWriters().RTF = saved.RTF;
  doc.Data.Options.Include(rdoAutoCopyRTF);
  // "xx", an en dash, "yy zz", then an Omega: UTF-16 code units.
  const std::string wide = AnsiToUnicodeRaw(0, "xx\x96yy zz") + std::string("\xA9\x03", 2);
  doc.Data.AddTextItemNoTag(wide, 0, 0);
  doc.Data.GetItem(4)->ItemOptions.Include(rdioUnicodeText);
  doc.Format();
  struct TCase {
    const char* what;
    int from, to;      // stored offsets
    std::string utf8;  // the text form
    std::string ansi;  // the same in code page 1252
  } cases[] = {
      {"xx", 1, 5, "xx", "xx"},
      {"the dash", 5, 7, "\xE2\x80\x93", "\x96"},
      {"xx and the dash", 1, 7, "xx\xE2\x80\x93", "xx\x96"},
      {"yy", 7, 11, "yy", "yy"},
      {"zz and the Omega", 13, 19, "zz\xCE\xA9", "zz?"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    clipboard.Formats.clear();
    doc.Data.SetSelection(4, c.from, 4, c.to);
    ASSERT_TRUE(Copy());
    EXPECT_EQ(clipboard.Data("text/plain"), c.utf8);
    EXPECT_EQ(doc.Data.GetSelectedText(false), c.ansi);
    // The document stream holds a Unicode item of those characters.
    TSelectDoc pasted;
    ASSERT_EQ(ReadCopiedBlock(pasted), 1);
    EXPECT_EQ(pasted.Data.GetItemTextRaw(0),
              wide.substr(static_cast<size_t>(c.from - 1), static_cast<size_t>(c.to - c.from)));
    EXPECT_TRUE(pasted.Data.GetItemOptions(0).Contains(rdioUnicodeText));
    // RTF: the characters, the dash and the Omega as Unicode characters.
    const std::string rtf = clipboard.Data("text/rtf");
    EXPECT_EQ(rtf.find("yy") != std::string::npos, c.ansi.find("yy") != std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\u8211") != std::string::npos, c.ansi.find('\x96') != std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("\\u937") != std::string::npos, c.ansi.find('?') != std::string::npos) << rtf;
  }
}

}  // namespace
}  // namespace richdoc
