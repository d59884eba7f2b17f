/*
 * A run of text answers hyperlink queries from the Jump flag of its resolved text style, reads the
 * optional quoted Extra that ends its record header, and keeps its own text style marked and
 * renumbered along with the base item's styles.
 */
#include "richdoc/core/items/RDTextItem.h"

#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

bool TRDTextItemInfo::GetBoolValueInStyle(int code, TRDStyle& style) const {
  int styleNo = GetTextItemStyleNo(*this, &style);
  if (IsHyperlinkQuery(code)) return style.TextStyles().GetStyle(styleNo).Jump;
  if (code == rdbpsHoverSensitive)
    return style.TextStyles().GetStyle(styleNo).Jump && style.StyleHoverSensitive(styleNo);
  return TCustomRDItemInfo::GetBoolValueInStyle(code, style);
}

bool TRDTextItemInfo::ReadHeaderExtra(std::string_view rest, TRDItemOwner* /*rdData*/) {
  // A tail with no fields is accepted and leaves Extra as it was.
  if (SplitStreamFields(rest).empty()) return true;
  std::string extra;
  // A bad quoted string fails the read and leaves Extra unchanged.
  if (!ReadQuotedStreamString(rest, extra)) return false;
  Extra = std::move(extra);
  return true;
}

void TRDTextItemInfo::ExecuteJump(TRDItemOwner* rdData) {
  TRDStyle* style = rdData ? rdData->GetStyle() : nullptr;
  // Without an owner or a style nothing happens.
  if (style && GetBoolValueInStyle(rdbpsJump, *style)) JumpTo(rdData);
}

void TRDTextItemInfo::MarkUsedStyles(TRDIntegerList& textUsed, TRDIntegerList& paraUsed,
                                     TRDIntegerList& listUsed) const {
  TCustomRDItemInfo::MarkUsedStyles(textUsed, paraUsed, listUsed);
  // rdsDefStyle is not an index into the text styles, so it is neither marked nor remapped.
  if (StyleNo != rdsDefStyle) MarkStyleUsed(textUsed, StyleNo);
}

void TRDTextItemInfo::RemapStyles(const TRDIntegerList& textMap, const TRDIntegerList& paraMap,
                                  const TRDIntegerList& listMap) {
  TCustomRDItemInfo::RemapStyles(textMap, paraMap, listMap);
  if (StyleNo != rdsDefStyle) RemapStyleIndex(StyleNo, textMap);
}

}  // namespace richdoc
