// TRDRTFWriter: a document, or a range of it, as Rich Text Format, as word
// processors read it: 7-bit text only (other bytes as \'xx, the characters
// of Unicode items as \uN followed by their code page 1252 stand-in),
// balanced groups, a header with the font table, the colour table, the
// style sheet (under rdrtfSaveStyleSheet) and the list tables of the sheet's
// list styles; then the paragraphs with their properties, the text runs
// each with the character properties of its text style, and the items that
// write their own RTF (pictures, rules, bullets, controls). List markers
// write their list text and their list override and level; hyperlinks
// become HYPERLINK fields, checkpoints bookmarks.
//
// Lengths in pixels are written in twips (1440 / 96 per pixel, rounded),
// text sizes in half-points. The text is code page 1252: a font of the
// default charset is written as an ANSI font, so that no reader decodes it
// by its own system's code page.
//
// The document data's SaveRTFToStream and SaveRTFToFile, and the copy
// layer's RTF writer WriteSelectionAsRTF (select/RDCopy.h), are defined
// here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/data/CRDData.h"

namespace richdoc {

class TFontInfo;
class TParaInfo;
class TRDListLevel;
class TRDMarkerItemInfo;

// The font table of an RTF output: a font name and a charset an entry.
struct TRDRTFFontInfo {
  std::string FontName;
  uint8_t Charset = 0;
};

class TRDRTFFontTable : public TRDList<TRDRTFFontInfo> {
 public:
  // The entry with this name (without regard to case) and charset, or -1.
  int Find(std::string_view fontName, uint8_t charset) const;
  // Its index; appended first when absent.
  int AddUnique(std::string_view fontName, uint8_t charset);
};

class TRDRTFWriter {
 public:
  // path: the folder of the output (handed to the items and the owner).
  // color: the document colour (in the colour table unless clWindow). The
  // view's background picture has no place in RTF.
  TRDRTFWriter(TCustomRDData& data, std::string path, const TRDBackground* background, TColor color);

  // Appends the RTF of range to stream; a selection whose first paragraph
  // starts with a list marker before the range starts with that marker.
  // False when an exception stopped it (stream then keeps what was written
  // before). An empty range writes nothing.
  bool Write(const TRDItemRange& range, bool selection, std::string& stream);

 private:
  // The list override numbers of one list style: the first, and the one
  // in force; the markers that restart numbering get the ones after it.
  struct TListOverrides {
    int32_t TemplateID = 0;
    int32_t ListID = 0;
    int FirstLs = 0;
    int CurrentLs = 0;
    // Level and start value of each restarting marker, in writing order.
    std::vector<std::pair<int, int32_t>> Restarts;
  };

  // --- Tables ---
  void BuildFontTable();
  void BuildColorTable(int first, int last);
  // Sizes the override table from the markers that will be written.
  void BuildListTables(const std::vector<const TRDMarkerItemInfo*>& markers);

  // --- Header ---
  void WriteHeader(std::string& out);
  void WriteStyleSheet(std::string& out);
  void WriteListTables(std::string& out) const;
  void WriteListLevel(std::string& out, const TRDListLevel& level) const;

  // --- Body ---
  void WriteItem(std::string& out, int itemNo, int from, int to);
  void WriteParagraphStart(std::string& out, int itemNo);
  void WriteTextItem(std::string& out, int itemNo, int from, int to);
  void WriteMarker(std::string& out, const TRDMarkerItemInfo& marker);
  void WriteBookmark(std::string& out, const TRDCPInfo& checkpoint);
  // Characters from..to - 1 of a text item, escaped.
  std::string TextItemRTF(int itemNo, int from, int to, bool rtfCode) const;

  // --- Properties ---
  // The paragraph properties of a paragraph style; level: the list level
  // of the marker that starts the paragraph; inBody: in the document (not
  // the style sheet).
  std::string ParagraphProps(int paraNo, const TRDListLevel* level, bool inBody) const;
  // The character properties of a text style (past the last: style 0),
  // ending with a blank.
  std::string CharacterProps(int styleNo, bool inStyleSheet);
  // The same, kept per style, for the text runs of the document.
  const std::string& RunProps(int styleNo);
  // The character properties of a marker font.
  std::string WriteRTFFontProps(const plat::TFont& font) const;
  // The list override number of a marker (advanced first for a marker
  // that restarts its numbering).
  int ListOverrideNo(const TRDMarkerItemInfo& marker);

  // Pixels in twips (rounded; cut to the int range).
  int Twips(int64_t pixels) const;
  int ColorIndex(TColor color) const;
  // The text style a number stands for (past the last: style 0).
  int TextStyleIndex(int styleNo) const;
  const TFontInfo& TextStyle(int styleNo) const;
  const TParaInfo& ParaStyle(int paraNo) const;

  TCustomRDData& data_;
  std::string path_;
  TColor color_;
  TRDStyle* style_ = nullptr;
  TRDRTFOptions options_;
  double twipsPerPixel_ = 15.0;
  TRDRTFFontTable fonts_;
  // The font table index of each text style.
  std::vector<int> styleFonts_;
  TRDColorList colors_;
  std::vector<TListOverrides> lists_;
  std::vector<std::string> runProps_;
  std::vector<bool> runPropsMade_;
  // Set while the first paragraph is written.
  bool firstParagraph_ = true;
  // The paragraph written last begins with a list marker.
  bool paraHasMarker_ = false;
  int checkpointNo_ = 0;
};

}  // namespace richdoc
