// The pieces of the document stream below its records: lines, binary
// chunks, the hexadecimal and binary bodies of pictures and controls, the
// escapes of document properties and the header tokens that name styles.
//
// A line ends with CR LF. A binary chunk is a 32-bit little-endian length N
// and N bytes; it follows the CR LF of the line before it, and the next
// line starts right after it. Hexadecimal is two upper-case digits a byte,
// no separators; reading takes either case and rejects an odd count or a
// character that is no digit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/items/RDControl.h"
#include "richdoc/core/items/RDItemOwner.h"
#include "richdoc/core/items/RDItemStream.h"

namespace richdoc {

// --- Lines and chunks ---------------------------------------------------------------

// line and CR LF.
void WriteStreamLine(std::string& stream, std::string_view line);
// The 32-bit length, then the bytes.
void WriteBinaryChunk(std::string& stream, std::string_view bytes);

// --- Bodies of pictures and controls --------------------------------------------------

// The picture's own stream form as one line of hexadecimal (without CR LF).
std::string GraphicToHex(const TGraphic& graphic);
// The picture's own stream form as a binary chunk.
void WriteGraphicBinary(std::string& stream, const TGraphic& graphic);
// Loads the picture from a hexadecimal body / from the bytes of a binary
// chunk; false when the hexadecimal is bad or the bytes are no picture of
// the graphic's class (the picture then stays as it was). A loaded picture
// goes through the after-load hook.
bool LoadGraphicFromHex(std::string_view hex, TGraphic& graphic);
bool LoadGraphicFromRaw(std::string_view bytes, TGraphic& graphic);

// The same for the component stream of a control.
std::string ComponentToHex(const IRDControl& control);
void WriteComponentBinary(std::string& stream, const IRDControl& control);
bool LoadComponentFromHex(std::string_view hex, IRDControl& control);
bool LoadComponentFromRaw(std::string_view bytes, IRDControl& control);

// --- Document properties ------------------------------------------------------------

// CR becomes byte 0x01 and LF byte 0x02, and back.
std::string EscapeLineBreaks(std::string_view s);
std::string UnescapeLineBreaks(std::string_view s);

// --- Header tokens -------------------------------------------------------------------

// The kind field of a text record: the style number, or with the stream
// option rdfoUseStyleNames the quoted StyleName of that text style (the
// number when the sheet has no such style, and always for the paragraph's
// default style, 2147483647, which no name stands for).
std::string FormatTextStyleRef(int32_t styleNo, TRDItemOwner* data);

}  // namespace richdoc
