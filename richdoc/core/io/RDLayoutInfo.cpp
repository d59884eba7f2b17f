/*
 * Writes the layout record to bytes and reads it back: margins, minimum and maximum text width,
 * and the bidi mode. An extended block is added when the first or last paragraph is aborted. The
 * record starts with int32 0 and the int32 size of its body. Bad input makes the loader throw
 * errInvalidRDFFormat.
 */
#include "richdoc/core/io/RDLayoutInfo.h"

#include "richdoc/core/base/RDError.h"
#include "richdoc/core/io/RDStreamCodec.h"

namespace richdoc {

namespace {

// 6 int32 fields plus one bidi byte give 25; four more int32 fields give 41.
constexpr int32_t kBaseSize = 25;
constexpr int32_t kExtendedSize = 41;
constexpr size_t kHeaderBytes = 8;

}  // namespace

std::string TRDLayoutInfo::SaveToBytes() const {
  // Marker fields are saved only inside the extended block, so without an aborted paragraph they
  // load back as -1.
  const bool extended = FirstParaAborted || LastParaAborted;
  std::string out;
  AppendInt32LE(out, 0);
  AppendInt32LE(out, extended ? kExtendedSize : kBaseSize);
  for (int32_t value : {LeftMargin, RightMargin, TopMargin, BottomMargin, MinTextWidth, MaxTextWidth})
    AppendInt32LE(out, value);
  out += static_cast<char>(BiDiMode);
  if (extended)
    for (int32_t value : {int32_t{FirstParaAborted}, int32_t{LastParaAborted}, FirstMarkerListNo, FirstMarkerLevel})
      AppendInt32LE(out, value);
  return out;
}

void TRDLayoutInfo::LoadFromBytes(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes) throw ERichDocError(errInvalidRDFFormat);
  const int32_t size = Int32LEAt(bytes, 4);
  // Sizes from 25 to 40 pass this check but are read as the base form.
  if (size < kBaseSize || static_cast<size_t>(size) > bytes.size() - kHeaderBytes)
    throw ERichDocError(errInvalidRDFFormat);
  const auto bidi = static_cast<uint8_t>(bytes[kHeaderBytes + 24]);
  // Everything is checked before any field is written, so a thrown error leaves the object
  // unchanged.
  if (bidi > rdbdRightToLeft) throw ERichDocError(errInvalidRDFFormat);
  int32_t* const fields[] = {&LeftMargin, &RightMargin, &TopMargin, &BottomMargin, &MinTextWidth, &MaxTextWidth};
  for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = Int32LEAt(bytes, kHeaderBytes + 4 * i);
  BiDiMode = static_cast<TRDBiDiMode>(bidi);
  // Defaults for a base record, in which the extended fields are absent.
  FirstParaAborted = LastParaAborted = false;
  FirstMarkerListNo = FirstMarkerLevel = -1;
  if (size >= kExtendedSize) {
    const size_t at = kHeaderBytes + kBaseSize;
    FirstParaAborted = Int32LEAt(bytes, at) != 0;
    LastParaAborted = Int32LEAt(bytes, at + 4) != 0;
    FirstMarkerListNo = Int32LEAt(bytes, at + 8);
    FirstMarkerLevel = Int32LEAt(bytes, at + 12);
  }
}

}  // namespace richdoc
