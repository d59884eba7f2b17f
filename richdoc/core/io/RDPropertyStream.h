// The property stream: our own stored form of objects with named
// properties, used for the style collections of the document stream. Every
// value begins with a tag that says what it is, so that a reader steps over
// a property it does not know (or one whose value it cannot take) and reads
// on.
//
//   collection := 14 { item }* 0
//   item       := 1 { property }* 0
//   property   := name value         name: a length byte (1..255), the bytes
//   value      := 2 (false) | 3 (true)
//               | 4 int8 | 5 int16 | 6 int32   (little-endian)
//               | 7 string | 8 binary          (uint32 length, the bytes)
//               | 14 collection
//
// The writer picks the smallest integer form that holds a value. A reader
// meets outside data: every length is checked against the bytes that are
// there, and a fault of the framing (a tag it does not know, a value or a
// list cut short, collections nested deeper than kMaxPropertyDepth) throws
// ERichDocError "Invalid RDF format".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace richdoc {

enum TRDValueTag : uint8_t {
  rvtEnd = 0,
  rvtItem = 1,
  rvtFalse = 2,
  rvtTrue = 3,
  rvtInt8 = 4,
  rvtInt16 = 5,
  rvtInt32 = 6,
  rvtString = 7,
  rvtBinary = 8,
  rvtCollection = 14,
};

// Collections inside collections (list styles hold their levels) are read
// to this depth.
constexpr int kMaxPropertyDepth = 8;

class TPropertyWriter {
 public:
  // Appends to out.
  explicit TPropertyWriter(std::string& out) : out_(out) {}

  // The collection marker, an item start, and the end of an item's
  // properties or of a collection.
  void BeginCollection() { Tag(rvtCollection); }
  void BeginItem() { Tag(rvtItem); }
  void EndList() { Tag(rvtEnd); }
  // A property whose value is a collection: its name, then the marker;
  // items and the end follow.
  void BeginCollectionProperty(std::string_view name);

  void WriteBool(std::string_view name, bool value);
  void WriteInteger(std::string_view name, int32_t value);
  void WriteString(std::string_view name, std::string_view value);
  void WriteBinary(std::string_view name, std::string_view value);

 private:
  void Tag(TRDValueTag tag) { out_ += static_cast<char>(tag); }
  // Names are 1 to 255 bytes (longer ones are cut).
  void Name(std::string_view name);
  void Counted(TRDValueTag tag, std::string_view bytes);

  std::string& out_;
};

class TPropertyReader {
 public:
  explicit TPropertyReader(std::string_view bytes) : bytes_(bytes) {}

  // The collection marker starts the bytes (false, nothing read, when it
  // does not).
  bool ReadCollectionStart();
  // Inside a collection: true when an item follows (its start is read);
  // false at the collection's end (the end is read).
  bool NextItem();
  // Inside an item: true and the name of the next property; false at the
  // item's end (the end is read).
  bool NextProperty(std::string& name);

  // The value of the property just named. Each reads the value; false when
  // it is of another kind (the value is stepped over).
  bool ReadBool(bool& value);
  bool ReadInteger(int32_t& value);
  bool ReadString(std::string& value);
  bool ReadBinary(std::string& value);
  // A collection value: true and its marker read, so that NextItem follows;
  // false when the value is something else (stepped over). Nested
  // collections deeper than kMaxPropertyDepth are a fault.
  bool EnterCollection();
  // Steps over the value, nested collections included.
  void SkipValue();

  // Everything read.
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  size_t Position() const { return pos_; }

 private:
  [[noreturn]] static void Fault();
  uint8_t Byte();
  std::string_view Take(size_t count);
  uint32_t UInt32();
  // A string or binary value (tag), its length and bytes.
  bool ReadCounted(TRDValueTag tag, std::string& value);
  TRDValueTag PeekTag();
  void SkipValue(int depth);
  void SkipList(bool items, int depth);

  std::string_view bytes_;
  size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace richdoc
