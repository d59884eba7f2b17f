/*
 * Implements the tagged property stream. TPropertyWriter appends names and tagged values to a
 * caller's string. TPropertyReader walks a byte view, keeping a position and a count of open
 * collections. Reading goes ReadCollectionStart, then NextItem and NextProperty in turn, with
 * exactly one Read call, EnterCollection or SkipValue after each name to consume its value. Every
 * byte access goes through Byte, Take or PeekTag, which throw on reading past the end. SkipValue
 * and SkipList step over whole values, recursing through nested collections with a depth of their
 * own.
 */
#include "richdoc/core/io/RDPropertyStream.h"


#include "platform/core/ByteOrder.h"
#include "richdoc/core/base/RDError.h"
#include "richdoc/core/io/RDStreamCodec.h"

namespace richdoc {

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

void TPropertyWriter::Name(std::string_view name) {
  // The cut keeps the length within its one byte. Callers pass non-empty names, because a length
  // byte of 0 is what NextProperty reads as the item's end.
  name = name.substr(0, 255);
  out_ += static_cast<char>(name.size());
  out_ += name;
}

void TPropertyWriter::Counted(TRDValueTag tag, std::string_view bytes) {
  Tag(tag);
  // The tag, then the byte count as a little-endian int32, then the bytes.
  AppendInt32LE(out_, static_cast<int32_t>(bytes.size()));
  out_ += bytes;
}

void TPropertyWriter::BeginCollectionProperty(std::string_view name) {
  Name(name);
  BeginCollection();
}

void TPropertyWriter::WriteBool(std::string_view name, bool value) {
  Name(name);
  Tag(value ? rvtTrue : rvtFalse);
}

void TPropertyWriter::WriteInteger(std::string_view name, int32_t value) {
  Name(name);
  // The smallest form that holds the value. Example: 100 is tag 4 and one byte, 1000 is tag 5 and
  // E8 03, and 100000 is tag 6 and four bytes.
  if (value >= INT8_MIN && value <= INT8_MAX) {
    Tag(rvtInt8);
    out_ += static_cast<char>(value);
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    Tag(rvtInt16);
    uint8_t bytes[2];
    // A negative value keeps its two's-complement bits, and the int16 cast in ReadInteger restores
    // the sign.
    plat::WriteU16LE(bytes, static_cast<uint16_t>(value));
    out_.append(reinterpret_cast<const char*>(bytes), 2);
  } else {
    Tag(rvtInt32);
    AppendInt32LE(out_, value);
  }
}

void TPropertyWriter::WriteString(std::string_view name, std::string_view value) {
  Name(name);
  Counted(rvtString, value);
}

void TPropertyWriter::WriteBinary(std::string_view name, std::string_view value) {
  Name(name);
  Counted(rvtBinary, value);
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

void TPropertyReader::Fault() { throw ERichDocError(errInvalidRDFFormat); }

uint8_t TPropertyReader::Byte() {
  // pos_ never passes the end, so each read is checked against the remaining bytes.
  if (pos_ >= bytes_.size()) Fault();
  return static_cast<uint8_t>(bytes_[pos_++]);
}

std::string_view TPropertyReader::Take(size_t count) {
  // The count is compared with the remaining bytes rather than pos_ + count with the size, so a
  // huge length taken from the data cannot wrap around.
  if (count > bytes_.size() - pos_) Fault();
  std::string_view part = bytes_.substr(pos_, count);
  pos_ += count;
  return part;
}

uint32_t TPropertyReader::UInt32() { return plat::ReadU32LE(reinterpret_cast<const uint8_t*>(Take(4).data())); }

TRDValueTag TPropertyReader::PeekTag() {
  if (pos_ >= bytes_.size()) Fault();
  // Looks at the tag without consuming it, so the Read methods can step over the whole value when
  // the kind does not match.
  return static_cast<TRDValueTag>(static_cast<uint8_t>(bytes_[pos_]));
}

bool TPropertyReader::ReadCollectionStart() {
  // Empty bytes, or bytes that do not start with the marker, give false rather than a fault.
  if (AtEnd() || PeekTag() != rvtCollection) return false;
  ++pos_;
  ++depth_;
  return true;
}

bool TPropertyReader::NextItem() {
  const uint8_t tag = Byte();
  // The end tag closes the collection opened by ReadCollectionStart or EnterCollection, so the
  // depth drops by one.
  if (tag == rvtEnd) {
    --depth_;
    return false;
  }
  if (tag != rvtItem) Fault();
  return true;
}

bool TPropertyReader::NextProperty(std::string& name) {
  const uint8_t length = Byte();
  // A zero length byte is the item's end marker.
  if (length == 0) return false;
  name = std::string(Take(length));
  return true;
}

bool TPropertyReader::ReadBool(bool& value) {
  const TRDValueTag tag = PeekTag();
  if (tag != rvtFalse && tag != rvtTrue) {
    // A value of another kind is consumed, so the reader stays in step for the next property.
    SkipValue();
    return false;
  }
  ++pos_;
  value = tag == rvtTrue;
  return true;
}

bool TPropertyReader::ReadInteger(int32_t& value) {
  switch (PeekTag()) {
    case rvtInt8:
      ++pos_;
      // The byte is sign-extended; for example, 0xFF reads as -1.
      value = static_cast<int8_t>(Byte());
      return true;
    case rvtInt16:
      ++pos_;
      value = static_cast<int16_t>(plat::ReadU16LE(reinterpret_cast<const uint8_t*>(Take(2).data())));
      return true;
    case rvtInt32:
      ++pos_;
      // The uint32 is reinterpreted, which gives negative values back.
      value = static_cast<int32_t>(UInt32());
      return true;
    default:
      SkipValue();
      return false;
  }
}

bool TPropertyReader::ReadCounted(TRDValueTag tag, std::string& value) {
  if (PeekTag() != tag) {
    SkipValue();
    return false;
  }
  ++pos_;
  // The length follows the tag, and Take checks it against the bytes left.
  value = std::string(Take(UInt32()));
  return true;
}

bool TPropertyReader::ReadString(std::string& value) { return ReadCounted(rvtString, value); }

bool TPropertyReader::ReadBinary(std::string& value) { return ReadCounted(rvtBinary, value); }

bool TPropertyReader::EnterCollection() {
  if (PeekTag() != rvtCollection) {
    SkipValue();
    return false;
  }
  // With kMaxPropertyDepth 8, at most eight collections are open at once, the outermost included.
  if (depth_ >= kMaxPropertyDepth) Fault();
  ++pos_;
  ++depth_;
  return true;
}

// Skipping starts from the current depth, so nested collections count toward the same limit.
void TPropertyReader::SkipValue() { SkipValue(depth_); }

void TPropertyReader::SkipValue(int depth) {
  // Consumes the tag, then exactly the bytes its value takes.
  switch (Byte()) {
    case rvtFalse:
    case rvtTrue:
      return;
    case rvtInt8:
      Take(1);
      return;
    case rvtInt16:
      Take(2);
      return;
    case rvtInt32:
      Take(4);
      return;
    case rvtString:
    case rvtBinary:
      Take(UInt32());
      return;
    case rvtCollection:
      // The same limit as EnterCollection applies to collections that are only stepped over.
      if (depth >= kMaxPropertyDepth) Fault();
      SkipList(true, depth + 1);
      return;
    default:
      Fault();
  }
}

// A collection (items, each a list of properties) or one item's
// properties.
void TPropertyReader::SkipList(bool items, int depth) {
  // With items set, tag 1 items are skipped until tag 0. Without it, name/value pairs are skipped
  // until a zero length byte. Only a nested collection in SkipValue raises the depth.
  for (;;) {
    if (items) {
      const uint8_t tag = Byte();
      if (tag == rvtEnd) return;
      if (tag != rvtItem) Fault();
      SkipList(false, depth);
    } else {
      const uint8_t length = Byte();
      if (length == 0) return;
      Take(length);
      SkipValue(depth);
    }
  }
}

}  // namespace richdoc
