// What the item records of the document stream need from the stream:
// IRDStreamWriter and IRDStreamReader are implemented by the document
// stream (its line writer and its hexadecimal and binary body codecs), so
// that each item writes and reads its own header tail, data lines and body
// without knowing the framing. The token helpers below are the header
// fields that items write themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "richdoc/core/base/RDTag.h"

namespace richdoc {

class TGraphic;
class IRDControl;
class TRDItemOwner;

// Data modes of a record (header field 5).
enum TRDStreamDataMode : int32_t {
  rdmText = 0,    // text lines; for pictures and controls a hexadecimal body
  rdmNoBody = 1,  // the item text and properties only
  rdmBinary = 2,  // the body is a binary chunk
};

class IRDStreamWriter {
 public:
  virtual ~IRDStreamWriter() = default;
  // One line followed by CR LF.
  virtual void WriteStreamLine(std::string_view line) = 0;
  // The body of a picture record: the picture's own stream form, as one
  // hexadecimal line or (binary) as a binary chunk.
  virtual void WriteGraphicBody(const TGraphic& graphic, bool binary) = 0;
  // The body of a control record: the control's component stream, framed
  // the same way.
  virtual void WriteComponentBody(const IRDControl& control, bool binary) = 0;
};

class IRDStreamReader {
 public:
  virtual ~IRDStreamReader() = default;
  // Loads the picture from the body line (hexadecimal, or the bytes of a
  // binary chunk); false when the body or the picture cannot be read.
  virtual bool LoadGraphicBody(std::string_view body, bool binary, TGraphic& graphic) = 0;
  // Loads the control's component stream from the body line.
  virtual bool LoadComponentBody(std::string_view body, bool binary, IRDControl& control) = 0;
};

// --- Header tokens -----------------------------------------------------------------

// A string field: double quotes around it, a double quote inside doubled.
std::string QuoteStreamString(std::string_view s);
// Reads a quoted string field at the start of rest (blanks before it are
// skipped) and moves rest past it; false when rest does not start with a
// complete quoted string.
bool ReadQuotedStreamString(std::string_view& rest, std::string& value);
// The blank-separated fields of a header tail.
std::vector<std::string_view> SplitStreamFields(std::string_view rest);
// A whole field as a 32-bit number (decimal, or $hex); false when it is not
// one.
bool ParseStreamInteger(std::string_view field, int32_t& value);

// The tag field: with string tags the quoted string, or "0" for no tag;
// otherwise the number.
std::string FormatStreamTag(const TRDTag& tag, bool tagsAreStrings);
// The paragraph field of an item: -1 when it continues the previous
// paragraph; otherwise its paragraph style number, or with the stream
// option rdfoUseStyleNames the quoted name of that style.
std::string FormatItemParaRef(int32_t paraNo, bool continuePara, TRDItemOwner* data);

}  // namespace richdoc
