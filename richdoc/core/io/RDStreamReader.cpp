/*
 * Reads a document stream into a document, line by line, through a three-state machine. Read
 * splits the bytes with TakeLine in text, binary-chunk or raw UTF-16 mode, and hands each line to
 * ReadLine. A header line (ReadHeader, ReadHeaderTail) starts a record and may create an item. The
 * data lines of that record are then either read (ReadDataLine) or counted and passed over
 * (stSkip). EndRecord and ReadTextLine hand finished items to InsertReadItem, which maps style and
 * list numbers, places each item in a paragraph, attaches a waiting checkpoint and advances
 * insertAt_. Finish closes up after the last line, even when the read failed.
 */
#include "richdoc/core/io/RDStreamReader.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "richdoc/core/base/RDError.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/data/RDMarkerList.h"
#include "richdoc/core/io/RDPropertyStream.h"
#include "richdoc/core/io/RDStreamCodec.h"
#include "richdoc/core/io/RDStyleStream.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/style/RDStyleMerge.h"

namespace richdoc {

namespace {

// Kinds of the records that belong to the document.
constexpr int32_t kCheckpointRecord = -2;
constexpr int32_t kBackgroundRecord = -7;
constexpr int32_t kVersionRecord = -8;
constexpr int32_t kDocumentDataRecord = -9;

// Sub-kinds of document-data records.
enum TDataKind { dkTextStyles = 1, dkParaStyles = 2, dkLayout = 3, dkListStyles = 4, dkDocProperties = 5, dkMarkers = 6 };

// Data mode 3: Unicode text lines in hexadecimal.
constexpr int32_t kHexUnicodeText = 3;

// The version record is not among these; ReadHeader handles it before any record state is set.
bool IsDocumentRecord(int32_t kind) {
  return kind == kCheckpointRecord || kind == kBackgroundRecord || kind == kDocumentDataRecord;
}

// The index of the style named name (exact), or 0.
int32_t StyleByName(const TCustomRDInfos* styles, const std::string& name) {
  // With no sheet, every name gives 0.
  if (!styles) return 0;
  for (int i = 0; i < styles->Count(); ++i)
    if (styles->Item(i)->StyleName == name) return i;
  // An unknown name also gives 0, the first style, rather than failing the read.
  return 0;
}

// A collection read from the stream taken into the sheet's: replacing it,
// or merged or mapped (filling map). A collection that would replace the
// sheet's after items were read under the old one is a fault.
template <typename TCollection>
bool TakeStyles(TCollection& sheetStyles, TCollection& loaded, bool replacing, bool itemsRead,
                TRDFReaderStyleMode mode, std::optional<TRDIntegerList>& map,
                const std::optional<TRDIntegerList>* textMap) {
  // Only the first merged or mapped collection of each kind is taken: once its map exists, later
  // collections of that kind are read and dropped here.
  if (loaded.Count() == 0 || mode == rdf_sIgnore || map) return true;
  if (replacing) {
    // Items already inserted carry numbers of the old collection, so a replacement now fails the
    // load.
    if (itemsRead) return false;
    sheetStyles.Assign(loaded);
    // A list style's identifier travels with it in the stored forms.
    if constexpr (std::is_same_v<TCollection, TRDListInfos>)
      for (int i = 0; i < loaded.Count(); ++i)
        if (loaded[i].HasLstID()) sheetStyles[i].SetLstID(loaded[i].LstID());
    return true;
  }
  // Making the map also marks this kind as taken; the paragraph merge receives the text map when
  // one was made.
  map.emplace();
  MergeStyleCollection(sheetStyles, loaded, mode == rdf_sInsertMap ? rdmmMap : rdmmMerge, *map,
                       textMap && *textMap ? &**textMap : nullptr);
  return true;
}

// A temporary collection whose entries are made as the sheet's are.
template <typename TCollection>
TCollection LoadedCollection(TRDStyle* sheet, TCollection& (TRDStyle::*styles)()) {
  // With no sheet, the collection is read and then dropped by ReadStyles, which answers true.
  if (!sheet) return TCollection(nullptr);
  // Entries come from the sheet's own collection, so read entries are made as the sheet's are.
  return TCollection(sheet, [sheet, styles] { return (sheet->*styles)().NewEntry(); });
}

}  // namespace

// ---------------------------------------------------------------------------
// Header fields
// ---------------------------------------------------------------------------

// The fields of a header line, one after another: bare tokens and quoted
// strings, separated by blanks.
class TRDStreamReader::THeaderFields {
 public:
  // rest_ is the unread tail of the line; each field taken is removed from its front.
  explicit THeaderFields(std::string_view line) : rest_(line) {}

  bool Next(std::string& value, bool& quoted) {
    // Only blanks separate fields; a tab becomes part of a token.
    const size_t start = rest_.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    rest_.remove_prefix(start);
    quoted = rest_.front() == '"';
    // ReadQuotedStreamString is given the tail itself, to take the quoted string from it.
    if (quoted) return ReadQuotedStreamString(rest_, value);
    // A token with no blank after it runs to the end of the line.
    const size_t end = std::min(rest_.find(' '), rest_.size());
    value = std::string(rest_.substr(0, end));
    rest_.remove_prefix(end);
    return true;
  }
  bool NextInteger(int32_t& value) {
    std::string token;
    bool quoted = false;
    // A quoted field is never a number, even when it holds digits.
    return Next(token, quoted) && !quoted && ParseStreamInteger(token, value);
  }
  // An optional number: 0 when the line has ended.
  bool OptionalInteger(int32_t& value) {
    value = 0;
    // A missing trailing field gives 0, but a present field that is no number fails. For example,
    // a checkpoint header ending after its tag reads raiseEvent 0 and persistent 0.
    return AtEnd() || NextInteger(value);
  }
  bool AtEnd() const { return rest_.find_first_not_of(' ') == std::string_view::npos; }
  // The tail after the last field read, leading blanks included, for the fields an item class
  // adds.
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

TRDStreamReader::TRDStreamReader(TCustomRDData& data, const TRDStreamReadParams& params)
    : data_(data), params_(params), style_(data.GetStyle()) {}

TRDStreamReader::~TRDStreamReader() = default;

bool TRDStreamReader::Read(std::string_view stream, int& index, int& count) {
  in_ = stream;
  pos_ = 0;
  // An index past the end, e.g. 12 in a 10-item document, inserts at 10; a negative one inserts at
  // 0.
  insertAt_ = std::clamp(index, 0, data_.ItemCount());
  data_.SetLoadWarnings({});
  // The stream's property lines then build the properties afresh.
  if (params_.Replacing)
    if (plat::TStringList* properties = data_.GetDocProperties()) properties->Clear();
  // Appending to the end in a non-inserting read continues the document's pending checkpoint. The
  // first item read takes it, and pendingFromData_ keeps it from being counted a second time.
  if (!params_.Inserting && insertAt_ == data_.ItemCount() && data_.PendingCheckpoint()) {
    pendingCP_ = data_.ReleasePendingCheckpoint();
    pendingFromData_ = true;
  }
  bool ok = true;
  try {
    TLineMode mode = lmText;
    while (ok && pos_ < in_.size()) {
      std::string_view line;
      bool endsWithCRLF = false;
      bool wantsBinary = false;
      // A line that asks for a binary chunk next must end with CR LF; a lone LF, CR or NUL fails
      // the read.
      ok = TakeLine(mode, line, endsWithCRLF) && ReadLine(line, wantsBinary) && (!wantsBinary || endsWithCRLF);
      // The next line's mode is chosen once this line is read: binary when asked, raw UTF-16
      // inside the lines of a rawUnicode_ record, otherwise text.
      mode = wantsBinary ? lmBinary : state_ == stLines && rawUnicode_ ? lmUTF16 : lmText;
    }
    // A stream that ends inside a record fails: the state must be back at the header.
    ok = ok && state_ == stHeader;
  } catch (const std::exception&) {
    ok = false;
  }
  try {
    Finish(ok);
  } catch (const std::exception&) {
    ok = false;
  }
  // count includes the empty text items added after markers.
  if (firstIndex_ >= 0) index = firstIndex_;
  count = inserted_;
  return ok;
}

bool TRDStreamReader::TakeLine(TLineMode mode, std::string_view& line, bool& endsWithCRLF) {
  endsWithCRLF = false;
  const size_t left = in_.size() - pos_;
  switch (mode) {
    case lmBinary: {
      // A chunk is a 4-byte little-endian length, then that many bytes. With 10 bytes left, a
      // length of 7 fails, since only 6 follow the length.
      if (left < 4) return false;
      const int32_t length = Int32LEAt(in_, pos_);
      if (length < 0 || static_cast<size_t>(length) > left - 4) return false;
      line = in_.substr(pos_ + 4, static_cast<size_t>(length));
      pos_ += 4 + static_cast<size_t>(length);
      return true;
    }
    case lmUTF16: {
      size_t end = pos_;
      while (end + 1 < in_.size() && !(in_[end] == '\x29' && in_[end + 1] == '\x20')) end += 2;
      if (end + 1 < in_.size()) {
        line = in_.substr(pos_, end - pos_);
        pos_ = end + 2;
        return true;
      }
      // The last line of the stream needs no end, but whole code units.
      if (left % 2 != 0) return false;
      line = in_.substr(pos_);
      pos_ = in_.size();
      return true;
    }
    case lmText: {
      // The three-character view is needed because a literal holding a NUL would end at it.
      const size_t end = std::min(in_.find_first_of(std::string_view("\0\r\n", 3), pos_), in_.size());
      line = in_.substr(pos_, end - pos_);
      pos_ = end;
      // A NUL ends the line by itself; a CR or LF after it starts a further, empty line.
      if (pos_ < in_.size() && in_[pos_] == '\0') {
        ++pos_;
        return true;
      }
      const bool cr = pos_ < in_.size() && in_[pos_] == '\r';
      if (cr) ++pos_;
      const bool lf = pos_ < in_.size() && in_[pos_] == '\n';
      if (lf) ++pos_;
      // CR LF counts as one end. An LF followed by CR ends the line at the LF, and the CR gives an
      // empty line next.
      endsWithCRLF = cr && lf;
      return true;
    }
  }
  return false;
}

bool TRDStreamReader::ReadLine(std::string_view line, bool& wantsBinary) {
  switch (state_) {
    case stHeader:
      return ReadHeader(line, wantsBinary);
    case stLines:
      return ReadDataLine(line, wantsBinary);
    case stSkip:
      // A skipped record counts its lines without looking at them; the last one ends the record.
      return ++lineNo_ < lineCount_ || EndRecord();
  }
  return false;
}

bool TRDStreamReader::ReadHeader(std::string_view line, bool& wantsBinary) {
  THeaderFields fields(line);
  std::string token;
  bool quoted = false;
  if (!fields.Next(token, quoted)) return false;
  int32_t kind = 0;
  const bool kindByName = quoted;
  // A quoted kind is a text style name looked up in the sheet; an unknown name gives 0.
  if (quoted)
    kind = StyleByName(style_ ? &style_->TextStyles() : nullptr, token);
  else if (!ParseStreamInteger(token, kind))
    return false;
  // The version record has no line count and changes no record state; it sets the version that
  // ReadHeaderTail tests.
  if (kind == kVersionRecord) {
    int32_t major = 0, minor = 0;
    if (!fields.NextInteger(major) || !fields.NextInteger(minor)) return false;
    major_ = major;
    minor_ = minor;
    return true;
  }

  int32_t paraNo = 0;
  if (!fields.NextInteger(lineCount_) || lineCount_ < 0 || !fields.Next(token, quoted)) return false;
  const bool paraByName = quoted;
  if (quoted)
    paraNo = StyleByName(style_ ? &style_->ParaStyles() : nullptr, token);
  else if (!ParseStreamInteger(token, paraNo))
    return false;

  // Per-record state is reset only after the line count and paragraph have parsed.
  kind_ = kind;
  lineNo_ = 0;
  itemText_.clear();
  rawUnicode_ = false;
  backImage_.reset();
  item_.reset();
  // The factory can give null for a kind it does not know. Such a record goes to stSkip and
  // inserts nothing.
  if (!IsDocumentRecord(kind)) {
    item_ = CreateItemByStyleNo(kind, &data_);
    if (item_) item_->BeforeLoading(rdlfRDF);
  }
  if (!ReadHeaderTail(fields)) return false;

  if (item_) {
    // Numbers go through the map and the sheet check, which may rewrite them. Names were already
    // resolved; rdsDefStyle and the negative kinds of non-text items are kept as read.
    if (kind >= 0 && kind != rdsDefStyle && !kindByName && !CheckTextStyle(kind)) return false;
    // Paragraph -1 is kept for PlaceInParagraph, where it means continuing the paragraph before.
    if (paraNo != -1 && !paraByName && !CheckParaStyle(paraNo)) return false;
    item_->StyleNo = kind;
    item_->ParaNo = paraNo;
  }

  // A record with no lines ends at once, so an item goes in with empty text.
  if (lineCount_ == 0) return EndRecord();
  const bool readsLines = IsDocumentRecord(kind) || (item_ && item_->GetBoolValue(rdbpRequiresRDFLines));
  state_ = readsLines ? stLines : stSkip;
  // Only a one-line background or document-data record in binary mode reads that line as a chunk.
  // With more lines, ReadDataLine asks for the chunk as the last line.
  wantsBinary = readsLines && (kind == kBackgroundRecord || kind == kDocumentDataRecord) && dataMode_ == rdmBinary &&
                lineCount_ == 1;
  return true;
}

// The fields after the paragraph: options (from version 1.2 on), data mode,
// tag, and what the kind adds.
bool TRDStreamReader::ReadHeaderTail(THeaderFields& fields) {
  int32_t options = 0;
  // The options field is read only when major is above 0 and minor above 1, e.g. 1.2. A stream
  // without a version record (0.0) has none.
  if (major_ > 0 && minor_ > 1 && (!fields.NextInteger(options) || options < 0 || options > 255)) return false;
  if (!fields.NextInteger(dataMode_)) return false;
  const bool text = kind_ >= 0;
  // Text records allow only rdmText or hex Unicode; other records allow any mode from rdmText to
  // rdmBinary.
  if (text ? dataMode_ != rdmText && dataMode_ != kHexUnicodeText : dataMode_ < rdmText || dataMode_ > rdmBinary)
    return false;

  std::string token;
  bool quoted = false;
  TRDTag tag;
  if (!fields.Next(token, quoted)) return false;
  // With string tags, an unquoted 0 means no tag. A quoted tag needs major above 1 or minor above
  // 2, e.g. 1.3 but not 1.2.
  if (data_.TagsAreStrings()) {
    if (quoted && !(major_ > 1 || minor_ > 2)) return false;
    if (quoted || token != "0") tag = TRDTag::String(token);
  } else {
    int32_t number = 0;
    if (quoted || !ParseStreamInteger(token, number)) return false;
    tag = number;
  }

  switch (kind_) {
    case kDocumentDataRecord:
      return fields.NextInteger(subKind_);
    case kBackgroundRecord: {
      int32_t style = 0, color = 0;
      if (!fields.NextInteger(style) || !fields.NextInteger(color) || style < bsNoBitmap || style > bsCentered)
        return false;
      // Taken only when the owner passed a background and the options ask for it. The image is
      // cleared until the record's lines give a new one.
      if (params_.Background && data_.GetRDFOptions().Contains(rdfoLoadBack)) {
        if (params_.Color) *params_.Color = color;
        params_.Background->Style = static_cast<TBackgroundStyle>(style);
        params_.Background->SetImage(nullptr);
        backgroundTaken_ = true;
      }
      return true;
    }
    case kCheckpointRecord: {
      int32_t raiseEvent = 0, persistent = 0;
      if (!fields.OptionalInteger(raiseEvent) || !fields.OptionalInteger(persistent)) return false;
      cpTag_ = tag;
      cpRaiseEvent_ = raiseEvent != 0;
      cpPersistent_ = persistent != 0;
      return true;
    }
    default:
      break;
  }
  if (!item_) return true;
  // Bits 0 to 2 exclude one another: the same-line bit wins, then the page
  // break. Only text holds Unicode.
  const TRDItemOptions stored = TRDItemOptions::FromWord(static_cast<uint8_t>(options));
  // Cleared first, so no option the item was created with survives.
  item_->ItemOptions = {};
  SetItemLineBreak(*item_, stored.Contains(rdioLineBreakBefore));
  SetItemPageBreak(*item_, stored.Contains(rdioPageBreakBefore));
  SetItemContinuesPrevious(*item_, stored.Contains(rdioSameLineAsPrevious));
  if (text && (stored.Contains(rdioUnicodeText) || dataMode_ == kHexUnicodeText))
    item_->ItemOptions.Include(rdioUnicodeText);
  // Unicode text stored in rdmText mode makes Read switch to UTF-16 line mode for this record's
  // lines.
  rawUnicode_ = text && dataMode_ == rdmText && item_->ItemOptions.Contains(rdioUnicodeText);
  item_->Tag = tag;
  // The item reads the fields its class adds from the remaining tail.
  return item_->ReadHeaderExtra(fields.Rest(), &data_);
}

bool TRDStreamReader::ReadDataLine(std::string_view line, bool& wantsBinary) {
  bool readBinaryNext = false;
  bool ok = true;
  switch (kind_) {
    case kCheckpointRecord:
      // Only the first line names a checkpoint. A checkpoint already waiting (the document's own,
      // or an earlier one not yet attached) is kept, and this one is dropped.
      if (lineNo_ == 0 && !pendingCP_) {
        pendingCP_ = std::make_unique<TRDCPInfo>();
        pendingCP_->Name = std::string(line);
        pendingCP_->RaiseEvent = cpRaiseEvent_;
        pendingCP_->Persistent = cpPersistent_;
        pendingCP_->Tag = cpTag_;
        pendingFromData_ = false;
      }
      break;
    case kBackgroundRecord:
      ok = ReadBackgroundLine(line);
      break;
    case kDocumentDataRecord:
      ok = ReadDocumentData(line);
      break;
    default:
      ok = kind_ >= 0 ? ReadTextLine(line)
                      : item_->ReadDataLine(line, &data_, *this, lineNo_, lineCount_, dataMode_, itemText_,
                                            readBinaryNext);
  }
  if (!ok) return false;
  ++lineNo_;
  // For these records the reader, not the item, decides: in binary mode the last line is the
  // chunk.
  if (kind_ == kBackgroundRecord || kind_ == kDocumentDataRecord)
    readBinaryNext = dataMode_ == rdmBinary && lineNo_ == lineCount_ - 1;
  wantsBinary = readBinaryNext;
  return lineNo_ < lineCount_ || EndRecord();
}

bool TRDStreamReader::ReadTextLine(std::string_view line) {
  std::string text;
  if (dataMode_ == kHexUnicodeText) {
    // Four hex digits per UTF-16 code unit; a line of 6 digits fails.
    if (line.size() % 4 != 0 || !HexToBytes(line, text)) return false;
  } else {
    text.assign(line);
  }
  // Each line becomes its own item, a copy of the header's item. The header's item itself is
  // dropped when the record ends.
  InsertReadItem(CloneItem(*item_, &data_, false), std::move(text));
  return true;
}

bool TRDStreamReader::DecodeBody(std::string_view line, std::string& bytes) const {
  if (dataMode_ == rdmBinary) {
    bytes.assign(line);
    return true;
  }
  // Two hex digits per byte; an odd length fails.
  return line.size() % 2 == 0 && HexToBytes(line, bytes);
}

bool TRDStreamReader::ReadBackgroundLine(std::string_view line) {
  const bool load = params_.Background && data_.GetRDFOptions().Contains(rdfoLoadBack);
  // When the background is not taken, lines are still counted but not decoded.
  if (!load) return true;
  if (lineNo_ == 0) {
    backImage_ = CreateGraphicByName(line);
    // An unknown format warns but does not fail; the body line is then passed over.
    if (!backImage_) data_.AddLoadWarning(rdwUnknownPicFmt);
  } else if (lineNo_ == 1 && backImage_) {
    const bool loaded =
        dataMode_ == rdmBinary ? LoadGraphicFromRaw(line, *backImage_) : LoadGraphicFromHex(line, *backImage_);
    if (!loaded) return false;
    params_.Background->SetImage(std::move(backImage_));
  }
  return true;
}

bool TRDStreamReader::ReadDocumentData(std::string_view line) {
  const TRDFOptions options = data_.GetRDFOptions();
  if (subKind_ == dkDocProperties) {
    // Always text lines: a line of a binary chunk could hold what no text
    // line can.
    if (dataMode_ != rdmText) return false;
    // Property lines are kept only in a whole load that asks for them, and are checked for their
    // mode in any case.
    plat::TStringList* properties = data_.GetDocProperties();
    if (params_.Replacing && properties && options.Contains(rdfoLoadDocProperties))
      properties->Add(UnescapeLineBreaks(line));
    return true;
  }
  // The other kinds hold their body in the second line.
  if (lineNo_ != 1) return true;
  std::string bytes;
  if (!DecodeBody(line, bytes)) return false;
  switch (subKind_) {
    case dkTextStyles:
    case dkParaStyles:
    case dkListStyles:
      return ReadStyles(bytes);
    case dkLayout: {
      TRDLayoutInfo layout;
      layout.LoadFromBytes(bytes);
      if (!params_.Replacing || !params_.Layout || !options.Contains(rdfoLoadLayout)) return true;
      // Goes through the list map only when list styles were read before this record. For example,
      // 3 with a map of 2 entries becomes -1.
      if (layout.FirstMarkerListNo >= 0 && listMap_)
        layout.FirstMarkerListNo =
            layout.FirstMarkerListNo < listMap_->Count() ? listMap_->Get(layout.FirstMarkerListNo) : -1;
      layout.Loaded = true;
      *params_.Layout = layout;
      return true;
    }
    case dkMarkers: {
      // The numbering state of a printed range: checked, not kept (nothing
      // in the system writes it).
      TRDMarkerList markers;
      // A marker record that does not load fails the read.
      return markers.LoadFromString(bytes);
    }
    default:
      return true;
  }
}

bool TRDStreamReader::ReadStyles(std::string_view bytes) {
  // The body must begin with the collection value type; an empty body fails.
  if (bytes.empty() || bytes[0] != static_cast<char>(rvtCollection)) return false;
  const bool replacing = params_.Replacing;
  // Any item inserted so far, marker text included, forbids a replacing collection.
  const bool itemsRead = inserted_ > 0;
  switch (subKind_) {
    case dkTextStyles: {
      TFontInfos loaded = LoadedCollection(style_, &TRDStyle::TextStyles);
      ReadStyleCollection(bytes, loaded, &data_);
      return !style_ || TakeStyles(style_->TextStyles(), loaded, replacing, itemsRead,
                                   data_.GetRDFTextStylesReadMode(), textMap_, nullptr);
    }
    case dkParaStyles: {
      TParaInfos loaded = LoadedCollection(style_, &TRDStyle::ParaStyles);
      ReadStyleCollection(bytes, loaded, &data_);
      // Paragraph styles get the text map, so that their merge can follow it.
      return !style_ || TakeStyles(style_->ParaStyles(), loaded, replacing, itemsRead,
                                   data_.GetRDFParaStylesReadMode(), paraMap_, &textMap_);
    }
    default: {
      TRDListInfos loaded = LoadedCollection(style_, &TRDStyle::ListStyles);
      ReadStyleCollection(bytes, loaded, &data_);
      // List styles are read with the paragraph styles' read mode.
      return !style_ || TakeStyles(style_->ListStyles(), loaded, replacing, itemsRead,
                                   data_.GetRDFParaStylesReadMode(), listMap_, nullptr);
    }
  }
}

bool TRDStreamReader::EndRecord() {
  state_ = stHeader;
  // Text records have inserted their lines; one without lines inserts its
  // item with no text.
  if (item_ && (kind_ < 0 || lineCount_ == 0)) InsertReadItem(std::move(item_), std::move(itemText_));
  item_.reset();
  itemText_.clear();
  backImage_.reset();
  return true;
}

// Items reading their own lines call back here through IRDStreamReader, with the record's binary
// or hex form.
bool TRDStreamReader::LoadGraphicBody(std::string_view body, bool binary, TGraphic& graphic) {
  return binary ? LoadGraphicFromRaw(body, graphic) : LoadGraphicFromHex(body, graphic);
}

bool TRDStreamReader::LoadComponentBody(std::string_view body, bool binary, IRDControl& control) {
  return binary ? LoadComponentFromRaw(body, control) : LoadComponentFromHex(body, control);
}

// ---------------------------------------------------------------------------
// Style numbers
// ---------------------------------------------------------------------------

bool TRDStreamReader::CheckStyleNo(int32_t& number, const std::optional<TRDIntegerList>& map, int count) {
  // With a map, the number must index into it and is replaced by the sheet's. For example, map
  // [0,4,2] turns 1 into 4, while 3 fails even with the convert-to-zero option.
  if (map) {
    if (number < 0 || number >= map->Count()) {
      data_.AddLoadWarning(rdwConvertedToZero);
      return false;
    }
    number = map->Get(number);
  }
  // The number must then fit the sheet. Out of range, it warns, and becomes 0 only with
  // rdfoConvUnknownStylesToZero.
  if (number >= 0 && number < count) return true;
  data_.AddLoadWarning(rdwConvertedToZero);
  if (!data_.GetRDFOptions().Contains(rdfoConvUnknownStylesToZero)) return false;
  number = 0;
  return true;
}

bool TRDStreamReader::CheckTextStyle(int32_t& styleNo) {
  return !style_ || CheckStyleNo(styleNo, textMap_, style_->TextStyles().Count());
}

bool TRDStreamReader::CheckParaStyle(int32_t& paraNo) {
  return !style_ || CheckStyleNo(paraNo, paraMap_, style_->ParaStyles().Count());
}

void TRDStreamReader::MapMarkerList(TCustomRDItemInfo& item) {
  auto* marker = dynamic_cast<TRDMarkerItemInfo*>(&item);
  if (!marker) return;
  const int lists = style_ ? style_->ListStyles().Count() : 0;
  int32_t listNo = marker->ListNo;
  // Negative list numbers become -1 without a warning.
  if (listNo < 0) {
    marker->ListNo = -1;
    return;
  }
  bool known = true;
  if (listMap_) {
    known = listNo < listMap_->Count();
    if (known) listNo = listMap_->Get(listNo);
  }
  // An unmappable or out-of-range list falls to list 0, or to -1 when the sheet has no lists, with
  // a warning.
  if (!known || listNo < 0 || listNo >= lists) {
    data_.AddLoadWarning(rdwConvertedToZero);
    listNo = lists > 0 ? 0 : -1;
  }
  marker->ListNo = listNo;
}

// ---------------------------------------------------------------------------
// Inserting
// ---------------------------------------------------------------------------

void TRDStreamReader::PlaceInParagraph(TCustomRDItemInfo& item, bool first) {
  // Only the first item is affected; FirstParaNo 0 or more makes it a paragraph start with no line
  // break.
  if (first && params_.FirstParaNo >= 0) {
    item.ParaNo = params_.FirstParaNo;
    SetItemContinuesPrevious(item, false);
    SetItemLineBreak(item, false);
  } else if (first && params_.FirstParaNo == -1) {
    item.ParaNo = -1;
  }
  const TCustomRDItemInfo* prev = insertAt_ > 0 ? data_.GetItem(insertAt_ - 1) : nullptr;
  const bool fullLine = item.GetBoolValue(rdbpFullWidth);
  const bool marker = item.StyleNo == rdsListMarker;
  // Continuing needs an item before that is not full-width, and an item that is neither full-width
  // nor a marker.
  const bool canContinue = prev && !prev->GetBoolValue(rdbpFullWidth) && !fullLine && !marker;
  if (item.ParaNo == -1) {
    SetItemContinuesPrevious(item, canContinue);
    // A -1 that cannot continue becomes a paragraph start with paragraph style 0.
    if (!canContinue) item.ParaNo = 0;
  }
  // What the stream says gives way to the document's rules: no line goes
  // on across a rule, the first item and a marker start paragraphs, and
  // the items of a paragraph share its paragraph style.
  if (!canContinue) SetItemContinuesPrevious(item, false);
  if (!prev || marker) SetItemLineBreak(item, false);
  // For example, an item read with paragraph 3 that continues an item of paragraph 1 gets
  // paragraph 1.
  if (prev && !ItemStartsPara(item)) item.ParaNo = prev->ParaNo;
}

void TRDStreamReader::InsertReadItem(std::unique_ptr<TCustomRDItemInfo> item, std::string text) {
  // Lists are mapped before placement, so the marker's list is known when it is inserted.
  MapMarkerList(*item);
  const bool first = !firstRead_;
  PlaceInParagraph(*item, first);
  // A protected item is dropped before firstRead_ is set, so the next item is again treated as
  // first. It is not counted.
  if (params_.Inserting && item->StyleNo >= 0 && style_ &&
      style_->TextStyles()
          .GetStyle(ResolveTextStyleNo(item->StyleNo, item->ParaNo, style_))
          .Protection.Contains(rdprRDFInsertProtect))
    return;

  // A marker's paragraph has text before the next paragraph starts.
  if (insertAt_ > 0 && ItemStartsPara(*item) && data_.GetItem(insertAt_ - 1)->StyleNo == rdsListMarker)
    InsertMarkerText();

  TCustomRDItemInfo* inserted = item.get();
  int at = insertAt_;
  if (first) {
    // The first item goes through the document's own insertion (an editor
    // records it for undo there).
    firstRead_ = true;
    if (!data_.InsertItem(insertAt_, std::move(text), std::move(item))) return;
    // The document's insertion may put the item elsewhere. Its index is searched for from just
    // before insertAt_, then from the start; if not found, nothing is recorded.
    at = data_.FindItemFrom(std::max(insertAt_ - 1, 0), inserted);
    if (at < 0) at = data_.FindItemFrom(0, inserted);
    if (at < 0) return;
  } else {
    // Later items use the base-class insertion directly, not the document's override.
    data_.TCustomRDData::InsertItem(insertAt_, std::move(text), std::move(item));
  }
  if (firstIndex_ < 0) firstIndex_ = at;
  insertAt_ = at + 1;
  ++inserted_;
  lastInserted_ = inserted;

  // The waiting checkpoint goes on the first inserted item that has none. One read from the stream
  // is counted now; the document's own was counted before.
  if (pendingCP_ && !inserted->Checkpoint) {
    if (!pendingFromData_) data_.SetCheckpointCount(data_.CheckpointCount() + 1);
    TRDCPInfo* cp = pendingCP_.get();
    cp->ItemInfo = inserted;
    inserted->Checkpoint = std::move(pendingCP_);
    pendingFromData_ = false;
    data_.InsertCheckpointSorted(cp, at);
  }
  if (auto* control = dynamic_cast<TRDControlItemInfo*>(inserted); control && control->Control)
    data_.ControlAction(rdcaInserted, at, control->Control.get());
  // AfterLoading gets the item's final index unless the document suppresses it.
  if (!data_.StateBits.Contains(rdstNoAfterLoad)) inserted->AfterLoading(rdlfRDF, &data_, at);
}

void TRDStreamReader::InsertMarkerText() {
  std::unique_ptr<TCustomRDItemInfo> text = CreateDefaultTextItem(&data_);
  // An empty style-0 text item that continues the marker's line in its paragraph.
  text->StyleNo = 0;
  text->ParaNo = data_.GetItem(insertAt_ - 1)->ParaNo;
  SetItemContinuesPrevious(*text, true);
  data_.TCustomRDData::InsertItem(insertAt_, std::string(), std::move(text));
  if (firstIndex_ < 0) firstIndex_ = insertAt_;
  ++insertAt_;
  ++inserted_;
}

void TRDStreamReader::Finish(bool ok) {
  // A marker inserted last that ends its paragraph (at the document's end, or before a paragraph
  // start) also gets its empty text.
  if (lastInserted_ && lastInserted_->StyleNo == rdsListMarker && insertAt_ <= data_.ItemCount() &&
      data_.GetItem(insertAt_ - 1) == lastInserted_ &&
      (insertAt_ == data_.ItemCount() || data_.StartsParagraph(insertAt_)))
    InsertMarkerText();
  // In a non-inserting read, paragraph numbers are unified from the first inserted item;
  // insertions leave them.
  if (!params_.Inserting && inserted_ > 0) data_.UnifyParaNo(firstIndex_);
  if (!pendingCP_) return;
  // The document's own pending checkpoint goes back to it when no item took it, even after a
  // failure.
  if (pendingFromData_) {
    data_.SetPendingCheckpoint(std::move(pendingCP_));
  } else if (ok && insertAt_ == data_.ItemCount() && !data_.PendingCheckpoint()) {
    data_.SetCheckpointCount(data_.CheckpointCount() + 1);
    data_.SetPendingCheckpoint(std::move(pendingCP_));
  }
  pendingCP_.reset();
}

}  // namespace richdoc
