// Merging the styles a document brings (stream, clipboard, drop) into the
// style sheet: an equal style is reused, or the closest one is taken, or
// the styles are appended; a mapping translates the document's style
// numbers into the sheet's. The comparisons and similarity scores behind it
// are operations of the style entries (RDStyle.h).
#pragma once

#include <cstdint>

#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

enum TRDStyleMergeMode : uint8_t {
  // Reuse an equal sheet style (the one of the same index first), else
  // append a copy (the reader's rdf_sInsertMerge).
  rdmmMerge = 0,
  // Take the closest sheet style, append nothing; an empty sheet maps to
  // -1 (the reader's rdf_sInsertMap).
  rdmmMap = 1,
  // Append every loaded style.
  rdmmAppend = 2,
};

// Fills mapping with the sheet index of every loaded style, in order, by
// mode. Styles the merge appends get Standard False and their references
// translated through mapping (a paragraph's DefStyleNo through textMapping
// when it is given); a reference past the mapping becomes -1. The entries
// of loaded may lose references past the mapping (-1) while they are
// compared.
void MergeStyleCollection(TCustomRDInfos& sheet, TCustomRDInfos& loaded, TRDStyleMergeMode mode,
                          TRDIntegerList& mapping, const TRDIntegerList* textMapping = nullptr);

// The sheet index a loaded style number maps to. False when loadedIndex
// lies outside the mapping or maps below 0 (no sheet style): the reader
// then treats it as an unknown style; it never becomes an item kind.
bool MapLoadedStyle(const TRDIntegerList& mapping, int32_t loadedIndex, int32_t& sheetIndex);

}  // namespace richdoc
