// TRDTextItemInfo: a run of text. Its StyleNo indexes the text styles
// (rdsDefStyle: the paragraph style's default text style); the text itself
// is kept by the document data beside the item.
#pragma once

#include "richdoc/core/items/RDItem.h"

namespace richdoc {

class TRDTextItemInfo : public TCustomRDItemInfo {
 public:
  explicit TRDTextItemInfo(TCustomRDData* rdData) : TCustomRDItemInfo(rdData) {}
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TCustomRDData* rdData) const override {
    return std::make_unique<TRDTextItemInfo>(rdData);
  }

  // Hyperlink queries come from the text style.
  bool GetBoolValueInStyle(int code, TRDStyle& style) const override;
  // The tail of a text record's header: the quoted Extra, when present.
  bool ReadHeaderExtra(std::string_view rest, TCustomRDData* rdData) override;
  void ExecuteJump(TCustomRDData* rdData) override;
  void MarkUsedStyles(TRDIntegerList& textUsed, TRDIntegerList& paraUsed, TRDIntegerList& listUsed) const override;
  void RemapStyles(const TRDIntegerList& textMap, const TRDIntegerList& paraMap,
                   const TRDIntegerList& listMap) override;
};

}  // namespace richdoc
