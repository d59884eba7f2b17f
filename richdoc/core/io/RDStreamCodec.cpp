/*
 * Implements the stream codec's pieces: CR LF lines, length-prefixed binary chunks, hexadecimal or
 * raw bodies of pictures and controls, line-break escapes and style references in headers. Loading
 * first decodes the body (hexadecimal or raw bytes), then hands the bytes to the picture or
 * component loader. For a picture, an exception from that loader becomes false, and only a picture
 * that loaded goes through AfterLoadGraphic.
 */
#include "richdoc/core/io/RDStreamCodec.h"

#include "platform/core/Locale.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

void WriteStreamLine(std::string& stream, std::string_view line) {
  stream += line;
  stream += "\r\n";
}

void WriteBinaryChunk(std::string& stream, std::string_view bytes) {
  // The size is narrowed to int32_t and written before the bytes, so a reader knows where the
  // chunk ends and the next line begins.
  AppendInt32LE(stream, static_cast<int32_t>(bytes.size()));
  stream += bytes;
}

// --- Bodies ----------------------------------------------------------------------------

namespace {

// Decodes a body: hexadecimal (all of it, an even count of digits) or the
// bytes as they are.
bool DecodeBody(std::string_view body, bool hex, std::string& bytes) {
  if (!hex) {
    bytes.assign(body);
    return true;
  }
  // Any rejection by HexToBytes, such as an odd digit count or a non-digit, makes the whole load
  // fail before any loader runs.
  return HexToBytes(body, bytes);
}

bool LoadGraphicBody(std::string_view body, bool hex, TGraphic& graphic) {
  std::string bytes;
  if (!DecodeBody(body, hex, bytes)) return false;
  // Catching here keeps a bad picture from escaping the load, and skips the after-load hook.
  try {
    graphic.LoadFromBytes(bytes);
  } catch (const std::exception&) {
    return false;
  }
  AfterLoadGraphic(graphic);
  return true;
}

bool LoadComponentBody(std::string_view body, bool hex, IRDControl& control) {
  std::string bytes;
  // Short-circuit: the component stream is never loaded when decoding fails.
  return DecodeBody(body, hex, bytes) && LoadComponentStream(control, bytes);
}

}  // namespace

std::string GraphicToHex(const TGraphic& graphic) { return BytesToHex(graphic.SaveToBytes()); }

void WriteGraphicBinary(std::string& stream, const TGraphic& graphic) { WriteBinaryChunk(stream, graphic.SaveToBytes()); }

bool LoadGraphicFromHex(std::string_view hex, TGraphic& graphic) { return LoadGraphicBody(hex, true, graphic); }

bool LoadGraphicFromRaw(std::string_view bytes, TGraphic& graphic) { return LoadGraphicBody(bytes, false, graphic); }

std::string ComponentToHex(const IRDControl& control) { return BytesToHex(SaveComponentStream(control)); }

void WriteComponentBinary(std::string& stream, const IRDControl& control) {
  WriteBinaryChunk(stream, SaveComponentStream(control));
}

bool LoadComponentFromHex(std::string_view hex, IRDControl& control) { return LoadComponentBody(hex, true, control); }

bool LoadComponentFromRaw(std::string_view bytes, IRDControl& control) {
  return LoadComponentBody(bytes, false, control);
}

// --- Document properties -------------------------------------------------------------

namespace {

// s with every a made b and every c made d.
std::string ReplaceTwoChars(std::string_view s, char a, char b, char c, char d) {
  std::string out(s);
  // Each character is checked against a first, so EscapeLineBreaks("x\r\ny") gives "x", 0x01,
  // 0x02, "y", and UnescapeLineBreaks maps it back.
  for (char& ch : out) {
    if (ch == a)
      ch = b;
    else if (ch == c)
      ch = d;
  }
  return out;
}

}  // namespace

std::string EscapeLineBreaks(std::string_view s) { return ReplaceTwoChars(s, '\r', '\x01', '\n', '\x02'); }

std::string UnescapeLineBreaks(std::string_view s) { return ReplaceTwoChars(s, '\x01', '\r', '\x02', '\n'); }

// --- Header tokens ---------------------------------------------------------------------

std::string FormatTextStyleRef(int32_t styleNo, TRDItemOwner* data) {
  // Without data, for rdsDefStyle, for a negative number or without the option, the number is
  // written. With the option and five text styles, 3 gives the quoted name, but 7 gives "7".
  if (data && styleNo != rdsDefStyle && styleNo >= 0 && data->GetRDFOptions().Contains(rdfoUseStyleNames)) {
    const TRDStyle* style = data->GetStyle();
    if (style && styleNo < style->TextStyles().Count())
      return QuoteStreamString(style->TextStyles()[styleNo].StyleName);
  }
  return plat::IntToStr(styleNo);
}

}  // namespace richdoc
