// The document stream operations of the document data, declared with it
// (data/CRDData.h) and defined here beside the writer and the reader, and
// the copy layer's writer of the document stream (select/RDCopy.h).
#include "richdoc/core/data/CRDData.h"
#include "richdoc/core/io/RDStreamReader.h"
#include "richdoc/core/io/RDStreamWriter.h"
#include "richdoc/core/select/RDCopy.h"

namespace richdoc {

bool TCustomRDData::WriteDocumentStream(std::string& stream, bool selectionOnly, const TRDLayoutInfo* layout,
                                        const TRDBackground* background, TColor color) {
  return TRDStreamWriter(*this, stream).Write(selectionOnly, layout, background, color);
}

bool TCustomRDData::ReadDocumentStream(std::string_view stream, int& index, int& count, bool inserting,
                                       bool replacing, int32_t firstParaNo, TRDBackground* background, TColor& color,
                                       TRDLayoutInfo* layout) {
  TRDStreamReadParams params;
  params.Inserting = inserting;
  params.Replacing = replacing;
  params.FirstParaNo = firstParaNo;
  params.Background = background;
  params.Color = &color;
  params.Layout = layout;
  TRDStreamReader reader(*this, params);
  const bool ok = reader.Read(stream, index, count);
  if (reader.BackgroundTaken()) BackgroundLoaded(*background);
  return ok;
}

bool WriteSelectionAsDocumentStream(TCustomRDFormattedData& data, TColor color, const TRDBackground* background,
                                    std::string& out) {
  return data.WriteDocumentStream(out, true, nullptr, background, color);
}

}  // namespace richdoc
