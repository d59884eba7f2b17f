// Copying the selection to the clipboard. Each format is offered by a
// writer registered here; copy offers the formats whose writer exists:
//
//   document stream  kRDFClipboardMime: a 32-bit little-endian length, then
//                    that many bytes of the stream
//   RTF              "text/rtf"
//   text             "text/plain", UTF-8
//   picture          image data (the one picture the selection is made of)
//
// The Text hook holds the document's plain-text writer
// (WriteRangeAsPlainText), the RTF hook its RTF writer
// (WriteSelectionAsRTF).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "richdoc/core/data/CRDData.h"
#include "richdoc/core/layout/CRDFormattedData.h"

namespace richdoc {

// The private clipboard type of the document stream.
inline constexpr std::string_view kRDFClipboardMime = "application/x-vantor-richdoc";
// The line width handed to items that render themselves as text.
inline constexpr int kCopyTextLineWidth = 80;

// A kRDFClipboardMime block of a document stream: its 32-bit length, then
// the stream (std::bad_alloc for a stream of 4 GiB or more).
std::string DocumentStreamBlock(std::string_view stream);
// The document stream in such a block. False (stream empty) when the block
// is shorter than 4 bytes or announces more than follows; bytes after the
// stream are left out.
bool DocumentStreamOfBlock(std::string_view block, std::string_view& stream);

// The selected text as UTF-8, with every character of Unicode items (the
// text that the clipboard and a drag offer).
std::string SelectedTextUtf8(TCustomRDFormattedData& data);
// The selection in a kRDFClipboardMime block, written by the DocumentStream
// writer in force (the block that the clipboard and a drag offer). False,
// block untouched, without a writer or when it fails.
bool SelectedDocumentStreamBlock(TCustomRDFormattedData& data, TColor color, const TRDBackground* background,
                                 std::string& block);

// Writes the selection of data in a document format (with the colour and
// background of the control); false when it could not.
using TRDSelectionWriter =
    std::function<bool(TCustomRDFormattedData& data, TColor color, const TRDBackground* background, std::string& out)>;
// Writes a range of data as plain text: items that render themselves as
// text get lineWidth characters (with textOnly only those that say they
// have a text form); lines end with CR LF. The text is code page 1252, or
// UTF-16 code units (little-endian) when unicode. False when it could not.
using TRDTextWriter = std::function<bool(TCustomRDData& data, const TRDItemRange& range, int lineWidth, bool textOnly,
                                         bool unicode, std::string& out)>;

struct TRDCopyWriters {
  TRDSelectionWriter DocumentStream;
  TRDSelectionWriter RTF;
  TRDTextWriter Text;
};

// The writers in force (process-wide; DocumentStream starts as
// WriteSelectionAsDocumentStream, RTF as WriteSelectionAsRTF, Text as
// WriteRangeAsPlainText).
TRDCopyWriters& RDCopyWriters();

// The range of data as plain text, as a selection (one that starts inside
// a list item's line starts with its marker): the document's plain-text
// writer (io/RDPlainTextWriter.h, where it is defined), which the Text hook
// holds from the start. out is replaced.
bool WriteRangeAsPlainText(TCustomRDData& data, const TRDItemRange& range, int lineWidth, bool textOnly, bool unicode,
                           std::string& out);

// The selection of data in the document stream with the control's colour
// and background (defined with the stream's writer, io/RDStreamData.cpp),
// which the DocumentStream hook holds from the start. out is appended to.
bool WriteSelectionAsDocumentStream(TCustomRDFormattedData& data, TColor color, const TRDBackground* background,
                                    std::string& out);

// The selection of data as RTF: the document's RTF writer
// (io/RDRTFWriter.h, where it is defined), which the RTF hook holds from
// the start. out is replaced.
bool WriteSelectionAsRTF(TCustomRDFormattedData& data, TColor color, const TRDBackground* background,
                         std::string& out);

}  // namespace richdoc
