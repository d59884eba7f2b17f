// TRDRTFReaderProperties: the settings a viewer keeps for reading RTF (its
// RTFReadProperties). The system has no RTF reader: the settings are kept,
// copied and checked, and nothing reads them.
#pragma once

#include <cstdint>

namespace richdoc {

// Which text of the file a reader takes: the ANSI text, the Unicode text or
// both mixed.
enum TRDReaderUnicode : uint8_t { rdruMixed, rdruNoUnicode, rdruOnlyUnicode };
// What a reader does with the styles of the file: uses the given style,
// the closest style of the sheet, or adds a style when none is equal.
enum TRDReaderStyleMode : uint8_t { rdrsUseSpecified, rdrsUseClosest, rdrsAddIfNeeded };

class TRDRTFReaderProperties {
 public:
  TRDReaderUnicode UnicodeMode = rdruNoUnicode;
  TRDReaderStyleMode TextStyleMode = rdrsUseClosest;
  TRDReaderStyleMode ParaStyleMode = rdrsUseClosest;
  bool IgnorePictures = false;
  bool UseHypertextStyles = false;
  bool SkipHiddenText = true;
  bool AutoHideTableGridLines = false;
  bool LineBreaksAsParagraphs = false;

  int32_t TextStyleNo() const { return textStyleNo_; }
  int32_t ParaStyleNo() const { return paraStyleNo_; }
  // A negative value throws std::invalid_argument "Value must not be
  // negative" and keeps the old one.
  void SetTextStyleNo(int32_t value);
  void SetParaStyleNo(int32_t value);

  // Copies UnicodeMode, the two style modes, IgnorePictures, the two style
  // numbers and UseHypertextStyles.
  void Assign(const TRDRTFReaderProperties& source);

 private:
  int32_t textStyleNo_ = 0;
  int32_t paraStyleNo_ = 0;
};

}  // namespace richdoc
