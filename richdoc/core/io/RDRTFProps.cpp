/*
 * Defines the reader settings' style-number setters, which reject negatives, and Assign.
 */
#include "richdoc/core/io/RDRTFProps.h"

#include <stdexcept>

namespace richdoc {

namespace {

int32_t NotNegative(int32_t value) {
  // The throw comes before the member is assigned, so a rejected value leaves the old one.
  if (value < 0) throw std::invalid_argument("Value must not be negative");
  return value;
}

}  // namespace

void TRDRTFReaderProperties::SetTextStyleNo(int32_t value) { textStyleNo_ = NotNegative(value); }

void TRDRTFReaderProperties::SetParaStyleNo(int32_t value) { paraStyleNo_ = NotNegative(value); }

void TRDRTFReaderProperties::Assign(const TRDRTFReaderProperties& source) {
  // SkipHiddenText, AutoHideTableGridLines and LineBreaksAsParagraphs are not copied and keep the
  // target's values.
  UnicodeMode = source.UnicodeMode;
  TextStyleMode = source.TextStyleMode;
  ParaStyleMode = source.ParaStyleMode;
  IgnorePictures = source.IgnorePictures;
  paraStyleNo_ = source.paraStyleNo_;
  textStyleNo_ = source.textStyleNo_;
  UseHypertextStyles = source.UseHypertextStyles;
}

}  // namespace richdoc
