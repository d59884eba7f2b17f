// TRDLayoutInfo: the layout of a document as the document stream carries it
// (margins, text widths, reading order, and where a printed range starts
// and ends inside paragraphs), with its stored form, little-endian:
//
//   int32 0, int32 size (25, or 41 with the extension), int32 LeftMargin,
//   RightMargin, TopMargin, BottomMargin, MinTextWidth, MaxTextWidth,
//   byte BiDiMode, and when size is over 40: int32 first paragraph cut
//   (0/1), last paragraph cut (0/1), the first marker's list style number
//   (-1 none), the first marker's level.
//
// The extension is written only when one of the two cut flags is set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "richdoc/core/base/RDTypes.h"

namespace richdoc {

struct TRDLayoutInfo {
  int32_t LeftMargin = 0;
  int32_t RightMargin = 0;
  int32_t TopMargin = 0;
  int32_t BottomMargin = 0;
  int32_t MinTextWidth = 0;
  int32_t MaxTextWidth = 0;
  TRDBiDiMode BiDiMode = rdbdUnspecified;
  // The document starts / ends inside a paragraph (a printed range).
  bool FirstParaAborted = false;
  bool LastParaAborted = false;
  // The list style and level of the first marker of a range that starts
  // inside a list (-1: none).
  int32_t FirstMarkerListNo = -1;
  int32_t FirstMarkerLevel = -1;
  // Set by the stream reader when it took a layout record into this object.
  bool Loaded = false;

  // The stored form (without a length of its own).
  std::string SaveToBytes() const;
  // Reads the stored form: a size under 25 (or one that is more than the
  // bytes hold), or a reading order outside the known ones, throws
  // ERichDocError "Invalid RDF format"; bytes after the known fields are
  // passed over.
  void LoadFromBytes(std::string_view bytes);
};

}  // namespace richdoc
