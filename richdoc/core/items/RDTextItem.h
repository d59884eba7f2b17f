// TRDTextItemInfo: a run of text. Its StyleNo indexes the text styles
// (rdsDefStyle: the paragraph style's default text style); the text itself
// is kept by the document data beside the item.
#pragma once

#include "richdoc/core/items/RDItem.h"

namespace richdoc {

class TRDTextItemInfo : public TCustomRDItemInfo {
 public:
  explicit TRDTextItemInfo(TRDItemOwner* rdData) : TCustomRDItemInfo(rdData) {}
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* rdData) const override {
    return std::make_unique<TRDTextItemInfo>(rdData);
  }

  // Hyperlink queries come from the text style.
  bool GetBoolValueInStyle(int code, TRDStyle& style) const override;
  // The tail of a text record's header: the quoted Extra, when present.
  bool ReadHeaderExtra(std::string_view rest, TRDItemOwner* rdData) override;
  void ExecuteJump(TRDItemOwner* rdData) override;
  void MarkUsedStyles(TRDIntegerList& textUsed, TRDIntegerList& paraUsed, TRDIntegerList& listUsed) const override;
  void RemapStyles(const TRDIntegerList& textMap, const TRDIntegerList& paraMap,
                   const TRDIntegerList& listMap) override;
};

}  // namespace richdoc
