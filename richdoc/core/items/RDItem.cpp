/*
 * Provides the base item classes and the stream record format shared by all items. Extra
 * properties are named "key=value" lines whose key tables map names to integer or string codes.
 * Each class appends its own lines in ListExtraProperties, and the same list drives both the
 * counted record header and the written lines. TCustomRDItemInfo answers defaults and forwards
 * notifications to the owner. TRDNonTextItemInfo adds delete protection, and TRDRectItemInfo adds
 * spacing and vertical shift plus the body-record layout: item text, class name, properties, body.
 * Free functions keep the item's line, page-break and same-line flags mutually exclusive and
 * resolve the default text style.
 */
#include "richdoc/core/items/RDItem.h"

#include <array>

#include "platform/core/Locale.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

// ---------------------------------------------------------------------------
// Extra properties
// ---------------------------------------------------------------------------

namespace {

// Each key's position in the array must equal its property code, because codes are written and
// read by index. Slot 0 is empty so that code 0 means "no property"; e.g. "spacing" is at 9.
constexpr std::array<std::string_view, kLastExtraIntProperty + 1> kIntKeys = {
    "",     "vshift",          "vshiftabs", "width",     "height",      "transparent", "tmode",
    "tcolor", "minheightonpage", "spacing",   "resizable", "unremovable", "nohtmlsize"};
constexpr std::array<std::string_view, kLastExtraStrProperty + 1> kStrKeys = {"", "hint", "alt", "filename"};

template <size_t N>
int32_t FindKey(const std::array<std::string_view, N>& keys, std::string_view name) {
  // Searching starts at 1, so an empty name never matches slot 0; 0 is returned for an unknown
  // name.
  for (size_t i = 1; i < N; ++i)
    if (keys[i] == name) return static_cast<int32_t>(i);
  return 0;
}

template <size_t N>
std::string_view KeyOf(const std::array<std::string_view, N>& keys, int32_t code) {
  // Codes that are zero, negative or past the table give an empty name.
  return code > 0 && static_cast<size_t>(code) < N ? keys[static_cast<size_t>(code)] : std::string_view();
}

}  // namespace

std::string_view ExtraIntPropertyName(int32_t code) { return KeyOf(kIntKeys, code); }
std::string_view ExtraStrPropertyName(int32_t code) { return KeyOf(kStrKeys, code); }
int32_t FindExtraIntProperty(std::string_view name) { return FindKey(kIntKeys, name); }
int32_t FindExtraStrProperty(std::string_view name) { return FindKey(kStrKeys, name); }

void WriteExtraIntProperty(IRDStreamWriter& stream, int32_t code, int32_t value) {
  // Writes one "name=value" line, e.g. code 9 with value 4 writes "spacing=4".
  stream.WriteStreamLine(std::string(ExtraIntPropertyName(code)) + "=" + std::to_string(value));
}

void WriteExtraStrProperty(IRDStreamWriter& stream, int32_t code, std::string_view text) {
  stream.WriteStreamLine(std::string(ExtraStrPropertyName(code)) + "=" + std::string(text));
}

// ---------------------------------------------------------------------------
// Checkpoints
// ---------------------------------------------------------------------------

void TRDCPInfo::AssignFromData(const TRDCPInfo& source) {
  Name = source.Name;
  RaiseEvent = source.RaiseEvent;
  Persistent = source.Persistent;
  // Copies the four data fields only; other checkpoint state of the target is left unchanged.
  Tag = source.Tag;
}

std::unique_ptr<TRDCPInfo> CreateCheckpointFromData(const TRDCPInfo& source) {
  auto cp = std::make_unique<TRDCPInfo>();
  cp->AssignFromData(source);
  return cp;
}

// ---------------------------------------------------------------------------
// TCustomRDItemInfo
// ---------------------------------------------------------------------------

TCustomRDItemInfo::TCustomRDItemInfo(TRDItemOwner* /*rdData*/) {}

TCustomRDItemInfo::~TCustomRDItemInfo() = default;

int TCustomRDItemInfo::MinWidth(const TRDResolution* scaling, TRDStyle* /*style*/) const {
  // A fixed minimum of 20, converted to device units when a scaling is given.
  return scaling ? DeviceX(20, *scaling) : 20;
}

void TCustomRDItemInfo::DocWidthChanged(int /*docWidth*/, plat::TCanvas& /*canvas*/, TRDStyle& /*style*/,
                                        const TRDResolution* /*scaling*/, bool /*rightToLeft*/, int& descent,
                                        int& hShift) {
  descent = 1;
  hShift = 0;
}

bool TCustomRDItemInfo::GetBoolValue(int code) const {
  switch (code) {
    case rdbpValid:
    case rdbpRequiresRDFLines:
      return true;
    default:
      // Unlisted codes from rdbpFirstTrueByDefault upward answer true, lower ones false.
      return code >= rdbpFirstTrueByDefault;
  }
}

// By default an item can be split and answers no other style query true.
bool TCustomRDItemInfo::GetBoolValueInStyle(int code, TRDStyle& /*style*/) const { return code == rdbpsCanBeSplit; }

void TCustomRDItemInfo::ReleaseFromData(TRDItemOwner* owner, const std::string& value, bool /*detach*/) {
  if (!owner) return;
  // The action gets a local copy, so the caller's value string stays unchanged.
  std::string text = value;
  owner->DoItemAction(rdiaReleased, this, text);
}

void TCustomRDItemInfo::RequestText(TRDItemOwner* owner) {
  if (!owner) return;
  std::string text;
  owner->DoItemAction(rdiaTextRequest, this, text);
}

void TCustomRDItemInfo::BeforeDelete(TRDItemOwner* rdData, int /*itemNo*/, const std::string& itemText) {
  if (!rdData) return;
  std::string text = itemText;
  rdData->DoItemAction(rdiaDeleting, this, text);
}

int TCustomRDItemInfo::ShowHint(TRDItemOwner* rdData, int itemNo) {
  if (!rdData || !rdData->GetOptions().Contains(rdoShowItemHints)) return 0;
  // Starts from the hint stored in Extra; the owner may change it before it is shown. Always
  // returns 0.
  std::string hint = Extra;
  rdData->GetItemHint(rdData, itemNo, hint);
  rdData->ShowHostHint(hint);
  return 0;
}

void TCustomRDItemInfo::JumpTo(TRDItemOwner* rdData) const {
  // Jump numbers are relative to the owner's first jump number.
  if (rdData) rdData->ExecuteJumpNo(rdData->FirstJumpNo() + JumpID);
}

void TCustomRDItemInfo::AssignFrom(const TCustomRDItemInfo& source) {
  StyleNo = source.StyleNo;
  ParaNo = source.ParaNo;
  ItemOptions = source.ItemOptions;
  // Copies only style, paragraph, options and hint; Tag and JumpID are not copied here.
  Extra = source.Extra;
}

std::string TCustomRDItemInfo::AsText(int /*lineWidth*/, TRDItemOwner* /*rdData*/, const std::string& /*path*/) {
  return {};
}

void MarkStyleUsed(TRDIntegerList& used, int32_t index) {
  // Indexes outside the list are ignored.
  if (index >= 0 && index < used.Count()) used.Put(index, 1);
}

void TCustomRDItemInfo::MarkUsedStyles(TRDIntegerList& /*textUsed*/, TRDIntegerList& paraUsed,
                                       TRDIntegerList& /*listUsed*/) const {
  MarkStyleUsed(paraUsed, ParaNo);
}

void RemapStyleIndex(int32_t& index, const TRDIntegerList& map) {
  // The index moves down by map[index] - 1; e.g. index 5 with map value 3 becomes 3. Out-of-range
  // indexes stay as they are.
  if (index >= 0 && index < map.Count()) index -= map.Get(index) - 1;
}

void TCustomRDItemInfo::RemapStyles(const TRDIntegerList& /*textMap*/, const TRDIntegerList& paraMap,
                                    const TRDIntegerList& /*listMap*/) {
  RemapStyleIndex(ParaNo, paraMap);
}

bool TCustomRDItemInfo::SetExtraStrProperty(int32_t code, const std::string& text) {
  if (code != rdespHint) return false;
  Extra = text;
  return true;
}

bool TCustomRDItemInfo::GetExtraStrProperty(int32_t code, std::string& text) const {
  if (code != rdespHint) return false;
  text = Extra;
  return true;
}

void TCustomRDItemInfo::ReadExtraPropertyLine(std::string_view line) {
  // Splits at the first '=', so a string value may itself contain '='; a line without '=' is
  // ignored.
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  std::string name(line.substr(0, eq));
  std::string value(line.substr(eq + 1));
  if (int32_t code = FindExtraIntProperty(name)) {
    int number = 0;
    // An unparsable number is stored as 0 rather than rejecting the line.
    if (!plat::TryStrToInt(value, number)) number = 0;
    SetExtraIntProperty(code, number);
  } else if (int32_t strCode = FindExtraStrProperty(name)) {
    SetExtraStrProperty(strCode, value);
  } else {
    // Names that are neither integer nor string keys are passed to UnknownExtraProperty.
    UnknownExtraProperty(name, value);
  }
}

void TCustomRDItemInfo::ListExtraProperties(TRDExtraPropertyLines& lines) const {
  if (!Extra.empty()) lines.push_back({true, rdespHint, 0, Extra});
}

// Builds the same list that WriteExtraProperties writes, so the line count in the record header
// always matches the lines written.
int TCustomRDItemInfo::ExtraPropertyCount() const {
  TRDExtraPropertyLines lines;
  ListExtraProperties(lines);
  return static_cast<int>(lines.size());
}

void TCustomRDItemInfo::WriteExtraProperties(IRDStreamWriter& stream) const {
  TRDExtraPropertyLines lines;
  ListExtraProperties(lines);
  for (const TRDExtraPropertyLine& line : lines) {
    if (line.IsString)
      WriteExtraStrProperty(stream, line.Code, line.StrValue);
    else
      WriteExtraIntProperty(stream, line.Code, line.IntValue);
  }
}

bool TCustomRDItemInfo::ReadDataLine(std::string_view line, TRDItemOwner* /*rdData*/, IRDStreamReader& /*reader*/,
                                     int /*lineNo*/, int /*lineCount*/, int /*dataMode*/, std::string& /*itemText*/,
                                     bool& readBinaryNext) {
  // In a plain record every line after the header is an extra property, never binary.
  readBinaryNext = false;
  ReadExtraPropertyLine(line);
  return true;
}

void TCustomRDItemInfo::WriteRecordHeader(IRDStreamWriter& stream, TRDItemOwner* rdData, int lineCount,
                                          int dataMode, bool continuePara) const {
  bool tagsAreStrings = rdData && rdData->TagsAreStrings();
  std::string line = std::to_string(StyleNo);
  line += ' ';
  line += std::to_string(lineCount);
  line += ' ';
  line += FormatItemParaRef(ParaNo, continuePara, rdData);
  line += ' ';
  // Only the low four bits of the stream options are written; with continuePara the item is forced
  // onto the previous line (see StreamItemOptions).
  line += std::to_string(StreamItemOptions(ItemOptions, continuePara).Word() & 15);
  line += ' ';
  line += std::to_string(dataMode);
  line += ' ';
  line += FormatStreamTag(Tag, tagsAreStrings);
  line += ' ';
  line += HeaderExtra(rdData);
  // One space-separated line: style, line count, paragraph reference, options, data mode, tag,
  // then the subclass's header extra.
  stream.WriteStreamLine(line);
}

// ---------------------------------------------------------------------------
// Non-text, full-line and rectangle items
// ---------------------------------------------------------------------------

bool TRDNonTextItemInfo::SetExtraIntProperty(int32_t code, int32_t value) {
  if (code != rdepDeleteProtect) return TCustomRDItemInfo::SetExtraIntProperty(code, value);
  // Any nonzero value protects the item from deletion.
  unremovable = value != 0;
  return true;
}

bool TRDNonTextItemInfo::GetExtraIntProperty(int32_t code, int32_t& value) const {
  if (code != rdepDeleteProtect) return TCustomRDItemInfo::GetExtraIntProperty(code, value);
  value = unremovable ? 1 : 0;
  return true;
}

void TRDNonTextItemInfo::AssignFrom(const TCustomRDItemInfo& source) {
  TCustomRDItemInfo::AssignFrom(source);
  if (auto* s = dynamic_cast<const TRDNonTextItemInfo*>(&source)) unremovable = s->unremovable;
}

void TRDNonTextItemInfo::ListExtraProperties(TRDExtraPropertyLines& lines) const {
  TCustomRDItemInfo::ListExtraProperties(lines);
  if (unremovable) lines.push_back({false, rdepDeleteProtect, 1, {}});
}

bool TRDFullLineItemInfo::GetBoolValue(int code) const {
  // A full-line item always answers full width, which keeps SetItemLineBreak from marking it.
  return code == rdbpFullWidth || TRDNonTextItemInfo::GetBoolValue(code);
}

TRDRectItemInfo::TRDRectItemInfo(TRDItemOwner* rdData) : TRDNonTextItemInfo(rdData) {}

int TRDRectItemInfo::MinWidth(const TRDResolution* scaling, TRDStyle* style) const {
  // Spacing is added on both sides; e.g. content 100 with spacing 1 gives 102 before scaling.
  int width = ContentWidth(style) + 2 * spacing;
  return scaling ? DeviceX(width, *scaling) : width;
}

bool TRDRectItemInfo::SetExtraIntProperty(int32_t code, int32_t value) {
  switch (code) {
    case rdepVShift:
      vshift = value;
      return true;
    case rdepVShiftAbs:
      vshiftabs = value != 0;
      return true;
    case rdepSpacing:
      // Negative spacing is stored as 0.
      spacing = value < 0 ? 0 : value;
      return true;
    default:
      return TRDNonTextItemInfo::SetExtraIntProperty(code, value);
  }
}

bool TRDRectItemInfo::GetExtraIntProperty(int32_t code, int32_t& value) const {
  switch (code) {
    case rdepVShift:
      value = vshift;
      return true;
    case rdepVShiftAbs:
      value = vshiftabs ? 1 : 0;
      return true;
    case rdepSpacing:
      value = spacing;
      return true;
    default:
      return TRDNonTextItemInfo::GetExtraIntProperty(code, value);
  }
}

bool TRDRectItemInfo::SetMinHeightOnPage(int32_t code, int32_t value) {
  if (code != rdepMinHeightOnPage) return false;
  minheightonpage = value;
  return true;
}

bool TRDRectItemInfo::GetMinHeightOnPage(int32_t code, int32_t& value) const {
  if (code != rdepMinHeightOnPage) return false;
  value = minheightonpage;
  return true;
}

void TRDRectItemInfo::AssignFrom(const TCustomRDItemInfo& source) {
  TRDNonTextItemInfo::AssignFrom(source);
  if (auto* s = dynamic_cast<const TRDRectItemInfo*>(&source)) {
    minheightonpage = s->minheightonpage;
    VAlign = s->VAlign;
    vshift = s->vshift;
    vshiftabs = s->vshiftabs;
    spacing = s->spacing;
  }
}

void TRDRectItemInfo::ListExtraProperties(TRDExtraPropertyLines& lines) const {
  TRDNonTextItemInfo::ListExtraProperties(lines);
  if (vshift != 0) lines.push_back({false, rdepVShift, vshift, {}});
  if (vshiftabs) lines.push_back({false, rdepVShiftAbs, 1, {}});
  // Spacing is listed only when it differs from 1, vshift only when nonzero.
  if (spacing != 1) lines.push_back({false, rdepSpacing, spacing, {}});
}

std::string TRDRectItemInfo::HeaderExtra(TRDItemOwner* /*rdData*/) const { return std::to_string(VAlign); }

bool TRDRectItemInfo::ReadHeaderExtra(std::string_view rest, TRDItemOwner* /*rdData*/) {
  std::vector<std::string_view> fields = SplitStreamFields(rest);
  // A missing or line-ending field means baseline alignment.
  if (fields.empty() || fields[0].front() == '\r' || fields[0].front() == '\n') {
    VAlign = rdvaBaseline;
    return true;
  }
  int32_t value = 0;
  // Values outside 0..255 or non-numeric fields reject the header.
  if (!ParseStreamInteger(fields[0], value) || value < 0 || value > 255) return false;
  VAlign = static_cast<TRDVAlign>(value);
  return true;
}

TRDRectItemInfo::TBodyRecordLine TRDRectItemInfo::BodyRecordLine(int lineNo, int lineCount, int dataMode,
                                                                 bool& readBinaryNext) {
  readBinaryNext = false;
  if (lineNo == 0) {
    // A record with a body has at least the text, the class and the body.
    if (dataMode != rdmNoBody && lineCount < 3) return TBodyRecordLine::Invalid;
    return TBodyRecordLine::ItemText;
  }
  // Without a body every later line is a property.
  if (dataMode == rdmNoBody) return TBodyRecordLine::Property;
  readBinaryNext = dataMode == rdmBinary && lineNo == lineCount - 2;
  if (lineNo == lineCount - 1) return TBodyRecordLine::Body;
  return lineNo == 1 ? TBodyRecordLine::ClassName : TBodyRecordLine::Property;
}

bool TRDRectItemInfo::ReadBodyRecordLine(std::string_view line, TRDItemOwner* rdData, IRDStreamReader& reader,
                                         int lineNo, int lineCount, int dataMode, std::string& itemText,
                                         bool& readBinaryNext) {
  switch (BodyRecordLine(lineNo, lineCount, dataMode, readBinaryNext)) {
    case TBodyRecordLine::Invalid:
      return false;
    case TBodyRecordLine::ItemText:
      itemText = std::string(line);
      // Without a body the content comes from the owner, looked up by the item text.
      if (dataMode == rdmNoBody && rdData) ContentNeeded(itemText, rdData);
      return true;
    case TBodyRecordLine::ClassName:
      return ReadContentClass(line, rdData);
    case TBodyRecordLine::Property:
      ReadExtraPropertyLine(line);
      return true;
    case TBodyRecordLine::Body:
      return ReadContentBody(line, dataMode == rdmBinary, rdData, reader);
  }
  return false;
}

void TRDRectItemInfo::SaveBodyRecord(IRDStreamWriter& stream, TRDItemOwner* rdData, const std::string& itemText,
                                     bool continuePara, bool withBody, const std::string& className,
                                     const std::function<void(bool binary)>& writeBody) const {
  // Binary only when there is a body and the owner asks for rdfoSaveBinary.
  bool binary = withBody && rdData && rdData->GetRDFOptions().Contains(rdfoSaveBinary);
  int dataMode = !withBody ? rdmNoBody : binary ? rdmBinary : rdmText;
  // The count is properties plus text, and with a body also the class and body lines; the write
  // order below matches BodyRecordLine.
  WriteRecordHeader(stream, rdData, ExtraPropertyCount() + (withBody ? 3 : 1), dataMode, continuePara);
  stream.WriteStreamLine(itemText);
  if (withBody) stream.WriteStreamLine(className);
  WriteExtraProperties(stream);
  if (withBody) writeBody(binary);
}

// ---------------------------------------------------------------------------
// Item options
// ---------------------------------------------------------------------------

bool ItemContinuesPrevious(const TCustomRDItemInfo& item) {
  return item.ItemOptions.Contains(rdioSameLineAsPrevious);
}

void SetItemContinuesPrevious(TCustomRDItemInfo& item, bool value) {
  // The three placement flags exclude each other: setting one clears the other two.
  if (value)
    item.ItemOptions.Include(rdioSameLineAsPrevious).Exclude(rdioPageBreakBefore).Exclude(rdioLineBreakBefore);
  else
    item.ItemOptions.Exclude(rdioSameLineAsPrevious);
}

bool ItemHasPageBreak(const TCustomRDItemInfo& item) { return item.ItemOptions.Contains(rdioPageBreakBefore); }

void SetItemPageBreak(TCustomRDItemInfo& item, bool value) {
  if (value)
    item.ItemOptions.Include(rdioPageBreakBefore).Exclude(rdioSameLineAsPrevious).Exclude(rdioLineBreakBefore);
  else
    item.ItemOptions.Exclude(rdioPageBreakBefore);
}

bool ItemHasLineBreak(const TCustomRDItemInfo& item) { return item.ItemOptions.Contains(rdioLineBreakBefore); }

void SetItemLineBreak(TCustomRDItemInfo& item, bool value) {
  // Full-width items never get the line-break flag; asking for it clears the flag instead.
  if (value && !item.GetBoolValue(rdbpFullWidth))
    item.ItemOptions.Include(rdioLineBreakBefore).Exclude(rdioSameLineAsPrevious);
  else
    item.ItemOptions.Exclude(rdioLineBreakBefore);
}

bool ItemStartsPara(const TCustomRDItemInfo& item) {
  // A page break still starts a paragraph; only same-line and line-break items continue one.
  return !item.ItemOptions.Contains(rdioSameLineAsPrevious) && !item.ItemOptions.Contains(rdioLineBreakBefore);
}

TRDItemOptions StreamItemOptions(TRDItemOptions options, bool continuePara) {
  // Used on save so a continued paragraph is written as a same-line item without page or line
  // break.
  if (continuePara) options.Include(rdioSameLineAsPrevious).Exclude(rdioPageBreakBefore).Exclude(rdioLineBreakBefore);
  return options;
}

int32_t ResolveTextStyleNo(int32_t styleNo, int32_t paraNo, const TRDStyle* style) {
  // rdsDefStyle resolves to the paragraph style's default text style; no style sheet or a negative
  // default gives 0.
  if (styleNo != rdsDefStyle) return styleNo;
  if (!style) return 0;
  int32_t def = style->ParaStyles().GetStyle(paraNo).DefStyleNo;
  return def < 0 ? 0 : def;
}

}  // namespace richdoc
