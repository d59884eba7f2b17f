/*
 * A horizontal rule item. It copies its width, style and colour between rule items, and its plain
 * text is a run of "-" or "=". In the document stream it writes only a header whose tail is
 * "colour style width". Reading that tail checks the ranges of the style and width.
 */
#include "richdoc/core/items/RDBreakItem.h"

namespace richdoc {

// rdsBreak in StyleNo identifies the item as a rule.
TRDBreakItemInfo::TRDBreakItemInfo(TRDItemOwner* rdData) : TRDFullLineItemInfo(rdData) { StyleNo = rdsBreak; }

TRDBreakItemInfo::TRDBreakItemInfo(TRDItemOwner* rdData, uint8_t lineWidth, TRDBreakStyle style, TColor color)
    : TRDBreakItemInfo(rdData) {
  LineWidth = lineWidth;
  Style = style;
  Color = color;
}

bool TRDBreakItemInfo::GetBoolValue(int code) const {
  // A rule never reports rdbpRequiresRDFLines; all other codes go to the full-line base.
  return code != rdbpRequiresRDFLines && TRDFullLineItemInfo::GetBoolValue(code);
}

bool TRDBreakItemInfo::GetBoolValueInStyle(int code, TRDStyle& style) const {
  // A rule is never split, whatever the style says.
  return code != rdbpsCanBeSplit && TRDFullLineItemInfo::GetBoolValueInStyle(code, style);
}

void TRDBreakItemInfo::AssignFrom(const TCustomRDItemInfo& source) {
  TRDFullLineItemInfo::AssignFrom(source);
  // Rule fields are copied only from another rule; any other source leaves them unchanged.
  if (auto* s = dynamic_cast<const TRDBreakItemInfo*>(&source)) {
    LineWidth = s->LineWidth;
    Style = s->Style;
    Color = s->Color;
  }
}

std::string TRDBreakItemInfo::AsText(int lineWidth, TRDItemOwner* /*rdData*/, const std::string& /*path*/) {
  // A width of 0 or less still gives one character. Width 80 with LineWidth 3 gives 80 "="
  // characters.
  return std::string(static_cast<size_t>(lineWidth < 1 ? 1 : lineWidth), LineWidth < 2 ? '-' : '=');
}

void TRDBreakItemInfo::AddRTFColors(TRDColorList& colors) const { colors.AddUniqueColor(Color); }

std::string TRDBreakItemInfo::HeaderExtra(TRDItemOwner* /*rdData*/) const {
  return std::to_string(Color) + " " + std::to_string(Style) + " " + std::to_string(LineWidth);
}

bool TRDBreakItemInfo::ReadHeaderExtra(std::string_view rest, TRDItemOwner* /*rdData*/) {
  std::vector<std::string_view> fields = SplitStreamFields(rest);
  // An empty tail gives the defaults clNone, line and 1.
  if (fields.empty()) {
    Color = clNone;
    Style = rdbsLine;
    LineWidth = 1;
    return true;
  }
  int32_t color = 0, style = 0, width = 0;
  // Fewer than three fields, or any field that is not an integer, fails; extra fields are ignored.
  if (fields.size() < 3 || !ParseStreamInteger(fields[0], color) || !ParseStreamInteger(fields[1], style) ||
      !ParseStreamInteger(fields[2], width))
    return false;
  // A width above 255 fails rather than being truncated (300 would otherwise become 44). A style
  // outside the enumeration also fails.
  if (style < rdbsLine || style > rdbs3d || width < 0 || width > 255) return false;
  Color = color;
  Style = static_cast<TRDBreakStyle>(style);
  LineWidth = static_cast<uint8_t>(width);
  return true;
}

void TRDBreakItemInfo::SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int /*itemNo*/,
                                            const std::string& /*itemText*/, bool /*continuePara*/) const {
  // The record has zero data lines.
  WriteRecordHeader(stream, rdData, 0, rdmText, false);
}

}  // namespace richdoc
