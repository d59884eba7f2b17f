/*
 * Writes a range of document items as an RTF document. Write resolves the style sheet and options
 * and gathers the range's list markers. It then builds the font, colour and list tables, in that
 * order, before WriteHeader emits them, because the body refers to fonts, colours and list
 * overrides by their indexes in those tables. The body loop hands each item to WriteItem, which
 * opens paragraphs through WriteParagraphStart and writes text runs, markers, hyperlink fields and
 * other items' own RTF. Per-write state, such as the paragraph flags, the bookmark counter, the
 * cached run properties and the override counters, lives in the writer and is reset by each Write.
 */
#include "richdoc/core/io/RDRTFWriter.h"

#include <algorithm>
#include <exception>
#include <random>
#include <set>
#include <utility>

#include "platform/core/Ansi.h"
#include "platform/core/MathUtil.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/base/RDPictureRTF.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/select/RDCopy.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

namespace {

// The code page of the text, and the language of the defaults.
constexpr int kCodePage = 1252;
constexpr int kDefaultLanguage = 1024;
// Twips per inch.
constexpr double kTwipsPerInch = 1440.0;
// Levels of a list with more than one level (RTF lists have nine).
constexpr int kRTFListLevels = 9;
// The longest level text: its length is one byte.
constexpr size_t kMaxLevelTextLength = 255;
// The colours every colour table starts with (blue-green-red): the
// automatic colour, then black, blue, cyan, green, magenta, red, yellow,
// white, navy, teal, dark green, purple, maroon, olive, grey and silver.
constexpr TColor kFixedColors[] = {clWindowText, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF,
                                   0x0000FF,     0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000,
                                   0x800080,     0x000080, 0x008080, 0x808080, 0xC0C0C0};

// A name in a table whose entries end with ";" (fonts, styles, level
// texts): escaped as text, and its own semicolons as bytes.
std::string MakeRTFName(std::string_view name) {
  // Escaping comes first, and only then is each ";" replaced by its hex escape, so a name holding
  // ";" does not end its table entry early.
  const std::string escaped = MakeRTFText(name);
  std::string out;
  out.reserve(escaped.size());
  for (char c : escaped) {
    if (c == ';')
      AppendRTFHexByte(out, static_cast<unsigned char>(c));
    else
      out += c;
  }
  return out;
}

// UTF-16 code units (little-endian) as RTF: ASCII as escaped text, every
// other unit as \uN (N signed 16-bit) followed, with duplicate, by its code
// page 1252 stand-in ("?" for what the code page lacks and for each half of
// a surrogate pair), else by a blank that ends the control word.
void AppendUnicodeRTF(std::string& out, std::string_view units, bool rtfCode, bool duplicate) {
  std::string ascii;
  // Units are read two bytes at a time. ASCII units are collected and escaped together, so a run
  // of plain text goes through MakeRTFText once.
  for (size_t k = 0; k + 1 < units.size(); k += 2) {
    const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(units[k]) |
                                                (static_cast<unsigned char>(units[k + 1]) << 8));
    if (unit < 0x80) {
      ascii += static_cast<char>(unit);
      continue;
    }
    out += MakeRTFText(ascii, rtfCode);
    ascii.clear();
    AppendRTFKeyword(out, "\\u", static_cast<int16_t>(unit));
    if (!duplicate) {
      out += ' ';
      continue;
    }
    const bool surrogate = unit >= 0xD800 && unit < 0xE000;
    // Each half of a surrogate pair gets "?", since the code page cannot hold either half.
    const char standIn = static_cast<char>(surrogate ? '?' : plat::UnicodeToAnsiChar(unit));
    out += MakeRTFText(std::string_view(&standIn, 1));
  }
  out += MakeRTFText(ascii, rtfCode);
}

// The RTF number format of a list type.
int LevelNumberFormat(TRDListType type) {
  switch (type) {
    case rdlstDecimal:
    case rdlstImageListCounter:
      return 0;
    case rdlstUpperRoman:
      return 1;
    case rdlstLowerRoman:
      return 2;
    case rdlstUpperAlpha:
      return 3;
    case rdlstLowerAlpha:
      return 4;
    default:
      return 23;  // no number: bullets and pictures
  }
}
// Must equal the default of LevelNumberFormat: WriteListLevel compares against it to leave the
// start number out for bullets and pictures.
constexpr int kNoNumberFormat = 23;

int LevelAlignment(TRDMarkerAlignment alignment) {
  // RTF \leveljc values: 0 is left, 1 is centre and 2 is right.
  switch (alignment) {
    case rdmaRight:
      return 2;
    case rdmaCenter:
      return 1;
    default:
      return 0;
  }
}

// The levels an RTF list of this style has: one for a one-level list,
// otherwise nine (the last defined level repeated); none without levels.
int RTFLevelCount(const TRDListInfo& list) {
  const int count = list.Levels.Count();
  // Example: a style with three levels gives nine RTF levels, with levels 3 to 8 repeating level
  // 2; a style with one level gives one.
  return count <= 1 ? count : kRTFListLevels;
}

// The RTF level of a marker: its level cut to the levels of the RTF list.
int RTFLevelOf(const TRDMarkerItemInfo& marker, const TRDStyle& style) {
  const TRDListInfo* list = marker.GetListInfo(style);
  const int level = marker.LevelIndex(style);
  if (!list || level < 0) return 0;
  // Example: marker level 12 in a nine-level list maps to 8. In a one-level list every level maps
  // to 0.
  return std::min(level, std::max(RTFLevelCount(*list) - 1, 0));
}

// A marker that starts its numbering again on a numbered level.
bool RestartsNumbering(const TRDMarkerItemInfo& marker, const TRDStyle& style) {
  const TRDListLevel* level = marker.GetLevelInfo(style);
  // Reset counts only on numbered text levels; bullets and pictures have no number to restart.
  return marker.Reset && level && IsNumberedTextListType(level->ListType);
}

// A random list number (1 .. 2147483646) not yet in used, which then holds
// it.
int32_t DrawListNumber(std::set<int32_t>& used) {
  // One engine is seeded once per process. The insert loop makes every ID drawn during one Write
  // distinct.
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<int32_t> numbers(1, 2147483646);
  int32_t n = numbers(engine);
  while (!used.insert(n).second) n = numbers(engine);
  return n;
}

// The level text and level numbers of a list level (without their groups).
// The length byte counts the characters before escaping.
void LevelTexts(const TRDListLevel& level, std::string& text, std::string& numbers) {
  std::string raw;
  if (level.ListType == rdlstBullet) {
    raw = level.FormatString;
  } else if (IsNumberedTextListType(level.ListType)) {
    // The placeholders of levels 0 to 8 are the bytes 0 to 8.
    std::vector<std::string> args;
    // Each placeholder argument is one byte equal to its level, so the formatted text carries that
    // level's number as a raw byte.
    for (char n = 0; n < kRTFListLevels; ++n) args.emplace_back(1, n);
    raw = FormatMarkerText(level.FormatString, args);
  } else {
    // Pictures and image lists get an empty level text of length 0 and no level numbers.
    text = "\\'00";
    return;
  }
  // The text is cut to 255 bytes so its length fits the one-byte prefix.
  if (raw.size() > kMaxLevelTextLength) raw.resize(kMaxLevelTextLength);
  AppendRTFHexByte(text, static_cast<unsigned char>(raw.size()));
  // Bytes below 26 are written "\'0N": the placeholders come out as RTF
  // wants them.
  text += MakeRTFName(raw);
  if (level.ListType == rdlstBullet) return;
  for (size_t i = 0; i < raw.size(); ++i)
    if (static_cast<unsigned char>(raw[i]) < kRTFListLevels) AppendRTFHexByte(numbers, static_cast<unsigned char>(i + 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// TRDRTFFontTable
// ---------------------------------------------------------------------------

int TRDRTFFontTable::Find(std::string_view fontName, uint8_t charset) const {
  // A linear search. The charset must match exactly, and the name is compared with SameText.
  for (int i = 0; i < Count(); ++i) {
    const TRDRTFFontInfo& entry = *Items(i);
    if (entry.Charset == charset && SameText(entry.FontName, fontName)) return i;
  }
  return -1;
}

int TRDRTFFontTable::AddUnique(std::string_view fontName, uint8_t charset) {
  // An existing entry's index is returned, so each font and charset pair appears once and its
  // index is its \f number.
  const int found = Find(fontName, charset);
  if (found >= 0) return found;
  auto entry = std::make_unique<TRDRTFFontInfo>();
  entry->FontName = std::string(fontName);
  entry->Charset = charset;
  return Add(std::move(entry));
}

// ---------------------------------------------------------------------------
// TRDRTFWriter
// ---------------------------------------------------------------------------

TRDRTFWriter::TRDRTFWriter(TCustomRDData& data, std::string path, const TRDBackground* /*background*/,
                           TColor color)
    : data_(data), path_(std::move(path)), color_(color) {}

bool TRDRTFWriter::Write(const TRDItemRange& range, bool selection, std::string& stream) {
  try {
    const int first = range.StartItemNo;
    const int last = range.EndItemNo;
    // An invalid range returns true with nothing written, not even a header.
    if (first < 0 || last < first || last >= data_.ItemCount()) return true;
    style_ = data_.GetStyle();
    if (!style_) return false;
    options_ = data_.GetRTFOptions();
    // Example: with 96 screen pixels per inch, one pixel is 15 twips.
    twipsPerPixel_ = kTwipsPerInch / plat::kScreenPixelsPerInch;

    // A selection inside a listed paragraph starts with the paragraph's
    // marker.
    const TRDMarkerItemInfo* leadingMarker = nullptr;
    if (selection) {
      const int paraStart = data_.FindParaStart(first);
      // The dynamic_cast gives null when the paragraph does not start with a marker.
      if (paraStart < first) leadingMarker = dynamic_cast<const TRDMarkerItemInfo*>(data_.GetItem(paraStart));
    }
    std::vector<const TRDMarkerItemInfo*> markers;
    if (leadingMarker) markers.push_back(leadingMarker);
    // The markers are collected before the tables are built, because their restarts decide how
    // many list overrides each list gets.
    for (int i = first; i <= last; ++i)
      if (const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(data_.GetItem(i))) markers.push_back(marker);

    // The header refers to these tables, and WriteItem looks fonts, colours and overrides up in
    // them, so they must be built before anything is written.
    BuildFontTable();
    BuildColorTable(first, last);
    BuildListTables(markers);
    WriteHeader(stream);

    // Writer state is reset for each Write, so one writer can be used again.
    firstParagraph_ = true;
    paraHasMarker_ = false;
    checkpointNo_ = 0;
    if (leadingMarker) {
      // The leading marker's \ls and \ilvl go out before the first selected item, which lies
      // inside that paragraph.
      WriteMarker(stream, *leadingMarker);
      paraHasMarker_ = true;
    }
    for (int i = first; i <= last; ++i) {
      // The first and last items take the range's offsets; the others are taken whole.
      const int from = i == first ? range.StartOffs : data_.ItemOffsetBefore(i);
      const int to = i == last ? range.EndOffs : data_.ItemOffsetAfter(i);
      // A text item of which nothing is selected (an empty one is written:
      // it is a paragraph of its own).
      if (data_.IsTextItem(i) && !data_.GetItemTextRaw(i).empty() &&
          ((i == first && from >= data_.ItemOffsetAfter(i)) || (i == last && to <= data_.ItemOffsetBefore(i))))
        continue;
      WriteItem(stream, i, from, to);
    }
    // A checkpoint that the data reports as pending after the last item still gets its bookmark.
    if (const TRDCPInfo* pending = data_.PendingCheckpoint()) WriteBookmark(stream, *pending);
    // A trailing empty text item that opens a paragraph gets a closing \par so that the empty last
    // paragraph stays; this applies only when the range spans more than one item.
    if (last > first && data_.IsTextItem(last) && data_.GetItemTextRaw(last).empty() && data_.StartsParagraph(last))
      stream += "\\par";
    // Closes the group opened by "{\rtf1" in WriteHeader.
    stream += "}";
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// --- Tables --------------------------------------------------------------------------

void TRDRTFWriter::BuildFontTable() {
  fonts_.Clear();
  // count is at least 1, so index 0, the fallback of TextStyleIndex, always has entries in
  // styleFonts_ and in the run caches.
  const int count = std::max(style_->TextStyles().Count(), 1);
  styleFonts_.assign(static_cast<size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    const TFontInfo& font = TextStyle(i);
    // styleFonts_ maps each text style to its font-table index, which is used by CharacterProps.
    styleFonts_[static_cast<size_t>(i)] = fonts_.AddUnique(font.FontName, font.Charset);
  }
  const TRDListInfos& listStyles = style_->ListStyles();
  for (int l = 0; l < listStyles.Count(); ++l)
    for (const TRDListLevel& level : listStyles[l].Levels)
      if (level.IsTextDrawn()) fonts_.AddUnique(level.MarkerFont().Name(), level.MarkerFont().Charset());
  // The run property cache is sized per style and emptied for each Write.
  runProps_.assign(static_cast<size_t>(count), {});
  runPropsMade_.assign(static_cast<size_t>(count), false);
}

void TRDRTFWriter::BuildColorTable(int first, int last) {
  colors_.Clear();
  // The fixed colours come first, so their indexes are the same in every output. AddUniqueColor
  // then skips colours already present.
  for (TColor color : kFixedColors) colors_.Add(color);
  const TFontInfos& textStyles = style_->TextStyles();
  for (int i = 0; i < textStyles.Count(); ++i) {
    const TFontInfo& font = textStyles[i];
    colors_.AddUniqueColor(font.Color);
    colors_.AddUniqueColor(font.BackColor);
    colors_.AddUniqueColor(font.HoverColor);
    colors_.AddUniqueColor(font.HoverBackColor);
  }
  const TParaInfos& paraStyles = style_->ParaStyles();
  for (int i = 0; i < paraStyles.Count(); ++i) {
    const TParaInfo& para = paraStyles[i];
    // A border colour is added only when the border is drawn.
    if (para.Border.Style != rdbNone) colors_.AddUniqueColor(para.Border.Color);
    colors_.AddUniqueColor(para.Background.Color);
  }
  const TRDListInfos& listStyles = style_->ListStyles();
  for (int l = 0; l < listStyles.Count(); ++l)
    for (const TRDListLevel& level : listStyles[l].Levels)
      if (level.IsTextDrawn()) colors_.AddUniqueColor(level.MarkerFont().Color());
  // Each item of the range adds the colours it needs for its own RTF.
  for (int i = first; i <= last; ++i) data_.GetItem(i)->AddRTFColors(colors_);
  // The plain window colour is left out.
  if (color_ != clWindow) colors_.AddUniqueColor(color_);
}

void TRDRTFWriter::BuildListTables(const std::vector<const TRDMarkerItemInfo*>& markers) {
  const TRDListInfos& listStyles = style_->ListStyles();
  // One entry per list style, indexed by a marker's ListNo.
  lists_.assign(static_cast<size_t>(listStyles.Count()), {});
  std::set<int32_t> used;
  for (TListOverrides& list : lists_) {
    list.TemplateID = DrawListNumber(used);
    list.ListID = DrawListNumber(used);
  }
  for (const TRDMarkerItemInfo* marker : markers)
    if (RestartsNumbering(*marker, *style_))
      lists_[static_cast<size_t>(marker->ListNo)].Restarts.emplace_back(RTFLevelOf(*marker, *style_),
                                                                       marker->StartFrom);
  // Override numbers (\ls) run on from 1: each list takes one for its plain override and one more
  // per restart. Example: list 0 with two restarts gets 1 to 3, and list 1 then starts at 4.
  int ls = 1;
  for (TListOverrides& list : lists_) {
    list.FirstLs = list.CurrentLs = ls;
    ls += 1 + static_cast<int>(list.Restarts.size());
  }
}

// --- Header --------------------------------------------------------------------------

void TRDRTFWriter::WriteHeader(std::string& out) {
  AppendRTFKeyword(out, "{\\rtf1\\ansi\\ansicpg", kCodePage);
  AppendRTFKeyword(out, "\\uc1\\deff0\\deflang", kDefaultLanguage);
  AppendRTFKeyword(out, "\\deflangfe", kDefaultLanguage);
  const TRDBiDiMode bidi = data_.GetBiDiMode();
  if (bidi == rdbdLeftToRight) out += "\\ltrdoc";
  if (bidi == rdbdRightToLeft) out += "\\rtldoc";

  // The text is code page 1252 whatever the system's default: a font of
  // the default charset is written as an ANSI font, so that readers do not
  // decode the text by their own system's code page.
  out += "{\\fonttbl";
  for (int i = 0; i < fonts_.Count(); ++i) {
    const uint8_t charset = fonts_[i]->Charset;
    AppendRTFKeyword(out, "{\\f", i);
    AppendRTFKeyword(out, "\\fnil\\fcharset", charset == plat::DEFAULT_CHARSET ? int{plat::ANSI_CHARSET} : int{charset});
    out += ' ';
    out += MakeRTFName(fonts_[i]->FontName);
    out += ";}";
  }
  out += "}";

  // Entry 0 is the automatic colour.
  out += "{\\colortbl;";
  // The loop starts at 1 because entry 0, the automatic colour, is written as the empty entry
  // before the first ";".
  for (int i = 1; i < colors_.Count(); ++i) {
    const TColor rgb = plat::ColorToRGB(colors_[i]);
    // ColorToRGB keeps red in the low byte. Example: 0x0000FF writes \red255\green0\blue0.
    AppendRTFKeyword(out, "\\red", rgb & 0xFF);
    AppendRTFKeyword(out, "\\green", (rgb >> 8) & 0xFF);
    AppendRTFKeyword(out, "\\blue", (rgb >> 16) & 0xFF);
    out += ';';
  }
  out += "}";

  if (options_.Contains(rdrtfSaveStyleSheet)) WriteStyleSheet(out);
  if (!lists_.empty()) WriteListTables(out);
  // The owner may add document-level RTF here.
  out += data_.DoSaveRTFExtra(rdrtfsDocument, nullptr, -1, -1, false);
  out += "\r\n";
  out += options_.Contains(rdrtfDuplicateUnicode) ? "\\uc1" : "\\uc0";
}

void TRDRTFWriter::WriteStyleSheet(std::string& out) {
  out += "{\\stylesheet";
  const TParaInfos& paraStyles = style_->ParaStyles();
  for (int i = 0; i < paraStyles.Count(); ++i) {
    // Paragraph styles are numbered \s0 upward in the order of the sheet, the same numbers that
    // WriteParagraphStart writes for ParaNo.
    AppendRTFKeyword(out, "{\\s", i);
    out += ParagraphProps(i, nullptr, false);
    // The blank ends the last control word before the name.
    out += ' ';
    out += MakeRTFName(paraStyles[i].StyleName);
    out += ";}";
  }
  const TFontInfos& textStyles = style_->TextStyles();
  for (int i = 0; i < textStyles.Count(); ++i) {
    // Character styles are numbered after the paragraph styles so that both share one numbering.
    // Example: with 3 paragraph styles, text style 0 is \cs3. CharacterProps ends with a blank
    // before the name.
    AppendRTFKeyword(out, "{\\*\\cs", i + paraStyles.Count());
    out += CharacterProps(i, true);
    out += MakeRTFName(textStyles[i].StyleName);
    out += ";}";
  }
  out += "}";
}

void TRDRTFWriter::WriteListTables(std::string& out) const {
  const TRDListInfos& listStyles = style_->ListStyles();
  out += "{\\*\\listtable";
  for (int l = 0; l < listStyles.Count(); ++l) {
    const TRDListInfo& list = listStyles[l];
    const TListOverrides& ids = lists_[static_cast<size_t>(l)];
    AppendRTFKeyword(out, "{\\list\\listtemplateid", ids.TemplateID);
    if (list.Levels.Count() == 1) out += "\\listsimple1";
    out += "\r\n";
    const int levels = RTFLevelCount(list);
    // Levels past the defined ones repeat the last defined level.
    for (int k = 0; k < levels; ++k) WriteListLevel(out, list.Levels[std::min(k, list.Levels.Count() - 1)]);
    AppendRTFKeyword(out, "\\listid", ids.ListID);
    out += "}\r\n";
  }
  out += "}\r\n";

  out += "{\\*\\listoverridetable\r\n";
  for (const TListOverrides& ids : lists_) {
    int ls = ids.FirstLs;
    AppendRTFKeyword(out, "{\\listoverride\\listid", ids.ListID);
    // The plain override of each list takes its FirstLs and changes no levels.
    AppendRTFKeyword(out, "\\listoverridecount0\\ls", ls);
    out += "}\r\n";
    // Each restart is an override of its own on the same list: empty \lfolevel groups for the
    // levels before it, then one with the new start. Example: a restart on level 2 from 5 writes
    // count 3, two empty levels, then startat 5.
    for (const auto& [level, startFrom] : ids.Restarts) {
      AppendRTFKeyword(out, "{\\listoverride\\listid", ids.ListID);
      AppendRTFKeyword(out, "\\listoverridecount", level + 1);
      for (int k = 0; k < level; ++k) out += "{\\lfolevel}";
      AppendRTFKeyword(out, "{\\lfolevel\\listoverridestartat\\levelstartat", startFrom);
      // The numbers follow on from FirstLs exactly as BuildListTables counted them.
      AppendRTFKeyword(out, "}\\ls", ++ls);
      out += "}\r\n";
    }
  }
  out += "}\r\n";
}

void TRDRTFWriter::WriteListLevel(std::string& out, const TRDListLevel& level) const {
  const int format = LevelNumberFormat(level.ListType);
  AppendRTFKeyword(out, "{\\listlevel\\levelnfc", format);
  AppendRTFKeyword(out, "\\leveljc", LevelAlignment(level.MarkerAlignment));
  AppendRTFKeyword(out, "\\li", Twips(level.LeftIndent));
  // \fi is the marker position relative to the left indent, and \tx is where the text starts. The
  // values are widened before the arithmetic so that large indents cannot overflow int.
  AppendRTFKeyword(out, "\\fi", Twips(int64_t{level.MarkerIndent} - level.LeftIndent));
  AppendRTFKeyword(out, "\\jclisttab\\tx", Twips(int64_t{level.LeftIndent} + level.FirstIndent));
  // The start number is written only for numbered formats.
  if (format != kNoNumberFormat) AppendRTFKeyword(out, "\\levelstartat", level.StartFrom);
  if (level.Options.Contains(rdloLegalStyleNumbering)) out += "\\levellegal1";
  if (!level.Options.Contains(rdloLevelReset)) out += "\\levelnorestart1";
  std::string text, numbers;
  LevelTexts(level, text, numbers);
  out += "{\\leveltext" + text + ";}{\\levelnumbers" + numbers + ";}";
  if (level.IsTextDrawn()) out += WriteRTFFontProps(level.MarkerFont());
  out += "}\r\n";
}

// --- Body ----------------------------------------------------------------------------

void TRDRTFWriter::WriteItem(std::string& out, int itemNo, int from, int to) {
  TCustomRDItemInfo& item = *data_.GetItem(itemNo);
  // Only items that start a line open a paragraph or a line break; the others continue the current
  // one.
  if (data_.StartsNewLine(itemNo)) WriteParagraphStart(out, itemNo);
  firstParagraph_ = false;
  if (item.Checkpoint) WriteBookmark(out, *item.Checkpoint);

  // A hyperlink the owner gives a target or extras for is a field.
  bool field = false;
  if (item.GetBoolValueInStyle(rdbpsJump, *style_)) {
    std::string target, extras;
    data_.DoWriteHyperlink(data_.FirstJumpNo() + item.JumpID, &data_, itemNo, rdsfRTF, target, extras);
    target = MakeRTFText(target);
    extras = MakeRTFText(extras);
    // When the owner gives neither a target nor extras, the item is written without a field.
    field = !target.empty() || !extras.empty();
    if (field) {
      out += "{\\field{\\*\\fldinst HYPERLINK \"" + target + "\"";
      if (!extras.empty()) out += " " + extras;
      out += "}{\\fldrslt";
    }
  }

  if (data_.IsTextItem(itemNo)) {
    WriteTextItem(out, itemNo, from, to);
  } else {
    std::string replaced;
    // The owner's replacement comes first. Otherwise markers get list output and other items write
    // their own RTF with the writer's options, scale, colour table and path.
    if (data_.DoSaveItemToFile(path_, &data_, itemNo, rdsfRTF, false, replaced)) {
      out += replaced;
    } else if (const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(&item)) {
      WriteMarker(out, *marker);
    } else {
      TRDRTFSaveInfo info;
      info.Options = options_;
      info.TwipsPerPixel = twipsPerPixel_;
      info.Colors = &colors_;
      info.Path = path_;
      item.SaveRTF(out, &data_, itemNo, info);
    }
  }
  // Closes \fldrslt and \field.
  if (field) out += "}}";
}

void TRDRTFWriter::WriteParagraphStart(std::string& out, int itemNo) {
  const TCustomRDItemInfo& item = *data_.GetItem(itemNo);
  out += "\r\n";
  // The first paragraph written starts the first page: a page break before
  // it would leave that page blank.
  const bool pageBreak = ItemHasPageBreak(item) && !firstParagraph_;
  // A rule ends the paragraph before it itself.
  if (pageBreak && item.GetBoolValue(rdbpFullWidth)) {
    out += "\\page";
    paraHasMarker_ = false;
    return;
  }
  // A line break stays inside the paragraph, so no new paragraph properties are written.
  if (ItemHasLineBreak(item)) {
    out += "\\line";
    return;
  }
  if (!firstParagraph_) {
    if (paraHasMarker_) out += "\\plain";
    // Paragraphs after the first are closed before the new \pard; a paragraph with a marker gets
    // \plain before its \par.
    out += "\\par";
  }
  if (pageBreak) out += "\\page";
  out += "\\pard";
  // \s uses ParaNo, the same numbering as WriteStyleSheet.
  if (options_.Contains(rdrtfSaveStyleSheet)) AppendRTFKeyword(out, "\\s", item.ParaNo);
  const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(&item);
  // In a marker's paragraph, the list level's indents take the place of the paragraph style's
  // indents.
  out += ParagraphProps(item.ParaNo, marker ? marker->GetLevelInfo(*style_) : nullptr, true);
  paraHasMarker_ = marker != nullptr;
}

void TRDRTFWriter::WriteTextItem(std::string& out, int itemNo, int from, int to) {
  const int styleNo = data_.GetItemStyleNo(itemNo);
  const TFontInfo& font = TextStyle(styleNo);
  // Text meant for HTML only.
  if (font.Options.Contains(rdteoHTMLCode) && !font.Options.Contains(rdteoRTFCode)) return;
  out += "\\plain ";
  // The character style number is shifted by the number of paragraph styles, as in
  // WriteStyleSheet.
  if (options_.Contains(rdrtfSaveStyleSheet))
    AppendRTFKeyword(out, "\\cs", TextStyleIndex(styleNo) + style_->ParaStyles().Count());
  // Cached: each text style's properties are built once per Write.
  out += RunProps(styleNo);
  std::string replaced;
  if (data_.DoSaveItemToFile(path_, &data_, itemNo, rdsfRTF, false, replaced))
    out += replaced;
  else
    out += TextItemRTF(itemNo, from, to, font.Options.Contains(rdteoRTFCode));
  // Raised or lowered text is ended before the next run: some readers hold
  // raised text back until its group ends, and lose it when only "\plain"
  // ends it.
  if (font.VShift != 0) out += "\\nosupersub";
}

void TRDRTFWriter::WriteMarker(std::string& out, const TRDMarkerItemInfo& marker) {
  const TRDListLevel* level = marker.GetLevelInfo(*style_);
  if (!level) return;
  if (level->ListType == rdlstPicture) {
    // Picture and image-list markers write only the picture, with no \listtext and no \ls or
    // \ilvl.
    if (const TGraphic* picture = level->Picture()) WriteRTFPicture(out, *picture, 0, 0, options_, twipsPerPixel_);
    return;
  }
  if (IsImageListType(level->ListType)) {
    if (const TCustomImageList* list = level->ImageList())
      WriteRTFImageListPicture(out, *list, marker.ImageIndexIn(*level), options_);
    return;
  }
  // The marker's shown text goes in a \listtext group. \ls and \ilvl then tie the paragraph to its
  // list override and level.
  out += "{\\listtext\\pard\\plain" + WriteRTFFontProps(level->MarkerFont()) + " " +
         MakeRTFText(marker.DisplayString) + "\\tab}";
  // ListOverrideNo moves on at restarting markers, so the order of the calls must follow the
  // document.
  AppendRTFKeyword(out, "\\ls", ListOverrideNo(marker));
  AppendRTFKeyword(out, "\\ilvl", RTFLevelOf(marker, *style_));
}

void TRDRTFWriter::WriteBookmark(std::string& out, const TRDCPInfo& checkpoint) {
  std::string name;
  // Unnamed checkpoints are named by their order in this Write, starting at RichDocCheckpoint0;
  // named ones advance the counter too.
  if (checkpoint.Name.empty())
    AppendRTFKeyword(name, "RichDocCheckpoint", checkpointNo_);
  else
    name = MakeIdentifier(checkpoint.Name);
  ++checkpointNo_;
  out += "{\\*\\bkmkstart " + name + "}{\\*\\bkmkend " + name + "}";
}

std::string TRDRTFWriter::TextItemRTF(int itemNo, int from, int to, bool rtfCode) const {
  const std::string& raw = data_.GetItemTextRaw(itemNo);
  const bool unicode = data_.GetItemOptions(itemNo).Contains(rdioUnicodeText);
  // Bytes of the characters from..to - 1, cut to the text.
  const size_t size = unicode ? 2 : 1;
  // The same 1-based byte arithmetic as the plain-text writer; here the length is also clamped at
  // 0.
  const size_t begin = std::min(raw.size(), size * static_cast<size_t>(std::max(from - 1, 0)));
  const std::string_view part = std::string_view(raw).substr(begin, size * static_cast<size_t>(std::max(to - from, 0)));
  if (!unicode) return MakeRTFText(part, rtfCode);
  std::string out;
  AppendUnicodeRTF(out, part, rtfCode, options_.Contains(rdrtfDuplicateUnicode));
  return out;
}

// --- Properties ----------------------------------------------------------------------

std::string TRDRTFWriter::ParagraphProps(int paraNo, const TRDListLevel* level, bool inBody) const {
  static constexpr char kAlignment[] = {'l', 'r', 'c', 'j'};
  const TParaInfo& para = ParaStyle(paraNo);
  std::string out;
  if (para.LineSpacingType == rdlsPercent && para.LineSpacing > 100) {
    // The spacing is in 240ths of a line times the percentage. Example: 150% gives \sl360 with
    // \slmult1. Percentages of 100 and below write nothing.
    AppendRTFKeyword(out, "\\sl", int64_t{para.LineSpacing} * 240 / 100);
    out += "\\slmult1";
  }
  if (para.Options.Contains(rdpaoKeepLinesTogether)) out += "\\keep";
  if (para.Options.Contains(rdpaoKeepWithNext)) out += "\\keepn";
  if (level) {
    AppendRTFKeyword(out, "\\li", Twips(level->LeftIndent));
    AppendRTFKeyword(out, "\\fi", Twips(int64_t{level->MarkerIndent} - level->LeftIndent));
    AppendRTFKeyword(out, "\\jclisttab\\tx", Twips(int64_t{level->LeftIndent} + level->FirstIndent));
  } else {
    AppendRTFKeyword(out, "\\fi", Twips(para.FirstIndent));
    AppendRTFKeyword(out, "\\li", Twips(para.LeftIndent));
  }
  out += "\\q";
  // Alignment values above 3 are written as justified.
  out += kAlignment[std::min<int>(para.Alignment, 3)];
  AppendRTFKeyword(out, "\\ri", Twips(para.RightIndent));
  AppendRTFKeyword(out, "\\sb", Twips(para.SpaceBefore));
  AppendRTFKeyword(out, "\\sa", Twips(para.SpaceAfter));
  if (para.BiDiMode == rdbdLeftToRight) out += "\\ltrpar";
  if (para.BiDiMode == rdbdRightToLeft) out += "\\rtlpar";
  if (para.Background.Color != clNone) AppendRTFKeyword(out, "\\cbpat", ColorIndex(para.Background.Color));

  const TRDBorder& border = para.Border;
  if (border.Style != rdbNone && border.Color != clNone) {
    static constexpr const char* kKinds[] = {"", "s", "db", "triple", "thtnmg", "tnthmg"};
    const bool thick = border.Style == rdbThickInside || border.Style == rdbThickOutside;
    // The thick kinds double the width in twips.
    const int64_t width = int64_t{Twips(border.Width)} * (thick ? 2 : 1);
    out += "\\brdrbtw";
    // Each side: its word, then the kind, the padding, the colour and the
    // width (thick kinds turned round on the right and at the bottom).
    auto side = [&](bool visible, std::string_view word, int padding, bool farSide) {
      if (!visible) return;
      TRDBorderStyle kind = border.Style;
      // On the right and bottom sides the two thick kinds swap, as the comment above says.
      if (farSide && kind == rdbThickInside) kind = rdbThickOutside;
      else if (farSide && kind == rdbThickOutside) kind = rdbThickInside;
      out += word;
      out += "\\brdr";
      out += kKinds[kind];
      AppendRTFKeyword(out, "\\brsp", Twips(padding));
      AppendRTFKeyword(out, "\\brdrcf", ColorIndex(border.Color));
      AppendRTFKeyword(out, "\\brdrw", width);
    };
    side(border.VisibleBorders.Left, "\\brdrl", border.BorderOffsets.Left, false);
    side(border.VisibleBorders.Top, "\\brdrt", border.BorderOffsets.Top, false);
    side(border.VisibleBorders.Right, "\\brdrr", border.BorderOffsets.Right, true);
    side(border.VisibleBorders.Bottom, "\\brdrb", border.BorderOffsets.Bottom, true);
  }
  // The body is not inside a table.
  if (inBody) out += "\\itap0";
  return out;
}

std::string TRDRTFWriter::CharacterProps(int styleNo, bool inStyleSheet) {
  // Style numbers out of range fall back to style 0.
  const int index = TextStyleIndex(styleNo);
  const TFontInfo& font = TextStyle(index);
  std::string out;
  AppendRTFKeyword(out, "\\f", styleFonts_[static_cast<size_t>(index)]);
  if (font.Style & plat::fsBold) out += "\\b";
  if (font.Style & plat::fsItalic) out += "\\i";
  if (font.Style & plat::fsUnderline) out += "\\ul";
  if (font.Style & plat::fsStrikeOut) out += "\\strike";
  if (font.VShift < 0) out += "\\sub";
  if (font.VShift > 0) out += "\\super";
  if (font.CharScale != 100) AppendRTFKeyword(out, "\\charscalex", font.CharScale);
  if (font.CharSpacing != 0) AppendRTFKeyword(out, "\\expndtw", Twips(font.CharSpacing));
  if (font.StyleEx.Contains(rdfsAllCaps)) out += "\\caps";
  if (font.BiDiMode == rdbdLeftToRight) out += "\\ltrch";
  if (font.BiDiMode == rdbdRightToLeft) out += "\\rtlch";
  const int language = CharsetToLanguage(font.Charset);
  // \lang is written only when the charset differs from the default and from style 0's charset and
  // maps to a language.
  if (font.Charset != plat::DEFAULT_CHARSET && font.Charset != TextStyle(0).Charset && language != 0)
    AppendRTFKeyword(out, "\\lang", language);
  // A raised or lowered text is made smaller by the reader: twice the size
  // keeps it as large as it is shown here.
  AppendRTFKeyword(out, "\\fs", static_cast<long long>(font.Size) * (font.VShift != 0 ? 4 : 2));
  if (font.BackColor != clNone) AppendRTFKeyword(out, "\\chcbpat", ColorIndex(font.BackColor));
  if (font.Color != clWindowText && font.Color != clNone) AppendRTFKeyword(out, "\\cf", ColorIndex(font.Color));
  // The owner may append style-specific RTF; inStyleSheet tells it where the properties go.
  out += data_.DoSaveRTFExtra(rdrtfsTextStyle, &font, index, -1, inStyleSheet);
  // The closing blank ends the last control word so that the text or name after it is not read
  // into it.
  out += ' ';
  return out;
}

const std::string& TRDRTFWriter::RunProps(int styleNo) {
  const auto index = static_cast<size_t>(TextStyleIndex(styleNo));
  // Runs of one style share a single string, built once per Write.
  if (!runPropsMade_[index]) {
    runProps_[index] = CharacterProps(static_cast<int>(index), false);
    runPropsMade_[index] = true;
  }
  return runProps_[index];
}

std::string TRDRTFWriter::WriteRTFFontProps(const plat::TFont& font) const {
  std::string out;
  // A font missing from the table falls back to font 0.
  AppendRTFKeyword(out, "\\f", std::max(fonts_.Find(font.Name(), font.Charset()), 0));
  if (font.Style() & plat::fsBold) out += "\\b";
  if (font.Style() & plat::fsItalic) out += "\\i";
  if (font.Style() & plat::fsUnderline) out += "\\ul";
  if (font.Style() & plat::fsStrikeOut) out += "\\strike";
  // \fs counts half-points, so a size of 12 writes \fs24.
  AppendRTFKeyword(out, "\\fs", static_cast<long long>(font.Size()) * 2);
  if (font.Color() != clWindowText && font.Color() != clNone) AppendRTFKeyword(out, "\\cf", ColorIndex(font.Color()));
  return out;
}

int TRDRTFWriter::ListOverrideNo(const TRDMarkerItemInfo& marker) {
  TListOverrides& list = lists_[static_cast<size_t>(marker.ListNo)];
  // CurrentLs starts at FirstLs, and each restarting marker moves to the next override, up to the
  // list's last one. Example: FirstLs 1 with two restarts: markers before the first restart get 1,
  // and the restarts give 2 and then 3.
  const int lastLs = list.FirstLs + static_cast<int>(list.Restarts.size());
  if (RestartsNumbering(marker, *style_) && list.CurrentLs < lastLs) ++list.CurrentLs;
  return list.CurrentLs;
}

int TRDRTFWriter::Twips(int64_t pixels) const {
  // Pixels are scaled by twipsPerPixel_ and rounded.
  return plat::RoundToInt(static_cast<double>(pixels) * twipsPerPixel_);
}

// A colour missing from the table falls back to 0, the automatic colour.
int TRDRTFWriter::ColorIndex(TColor color) const { return std::max(colors_.IndexOf(color), 0); }

int TRDRTFWriter::TextStyleIndex(int styleNo) const {
  return styleNo >= 0 && styleNo < style_->TextStyles().Count() ? styleNo : 0;
}

const TFontInfo& TRDRTFWriter::TextStyle(int styleNo) const {
  return style_->TextStyles().GetStyle(TextStyleIndex(styleNo));
}

const TParaInfo& TRDRTFWriter::ParaStyle(int paraNo) const {
  const TParaInfos& styles = style_->ParaStyles();
  return styles.GetStyle(paraNo >= 0 && paraNo < styles.Count() ? paraNo : 0);
}

// --- The document data's savers and the copy layer's RTF writer ------------------------

bool TCustomRDData::SaveRTFToStream(const std::string& path, std::string& stream, bool selectionOnly,
                                    const TRDBackground* background, TColor color) {
  // selectionOnly both picks the range and marks it as a selection, so a saved selection starts
  // with its paragraph's marker.
  return TRDRTFWriter(*this, path, background, color).Write(GetSaveRange(selectionOnly), selectionOnly, stream);
}

bool TCustomRDData::SaveRTFToFile(const std::string& fileName, bool selectionOnly, const TRDBackground* background,
                                  TColor color) {
  return SaveOutputToFile(fileName, [&](const std::string& path, std::string& rtf) {
    // The RTF is built by SaveRTFToStream with the path that SaveOutputToFile hands in.
    return SaveRTFToStream(path, rtf, selectionOnly, background, color);
  });
}

bool WriteSelectionAsRTF(TCustomRDFormattedData& data, TColor color, const TRDBackground* background,
                         std::string& out) {
  // out is emptied first. The selection is written with an empty path.
  out.clear();
  return data.SaveRTFToStream(std::string(), out, true, background, color);
}

}  // namespace richdoc
