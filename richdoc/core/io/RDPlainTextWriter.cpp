/*
 * Turns a range of document items into plain-text bytes. Write walks the items from the range's
 * start item to its end item and appends CR LF before each item that starts a line. For each item
 * it asks ItemPart for the slice between the item's offsets. ItemPart sends text items to
 * TextItemChars and other items to NonTextItem, and each first lets the owner replace the output
 * through DoSaveItemToFile. Ansi and Utf16ToAnsi move text between code page 1252 and two-byte
 * little-endian UTF-16 units, as the unicode flag asks.
 */
#include "richdoc/core/io/RDPlainTextWriter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/Ansi.h"
#include "richdoc/core/select/RDCopy.h"

namespace richdoc {

namespace {

void AppendUnit(std::string& out, char32_t unit) {
  // Only the low 16 bits of the unit are kept, low byte first.
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

// UTF-16 code units (two bytes each, little-endian) as code page 1252, a
// surrogate pair as one character, "?" for what the code page lacks.
std::string Utf16ToAnsi(std::string_view units) {
  std::string out;
  // Each two-byte unit gives at most one output byte.
  out.reserve(units.size() / 2);
  auto unitAt = [&units](size_t at) {
    return static_cast<char32_t>(static_cast<unsigned char>(units[at]) |
                                 (static_cast<unsigned char>(units[at + 1]) << 8));
  };
  // A trailing odd byte is left out, since a unit needs two bytes.
  for (size_t i = 0; i + 1 < units.size(); i += 2) {
    char32_t ch = unitAt(i);
    // A high surrogate followed by a low one makes one code point, and both units are consumed.
    // Example: D83D DE00 gives 0x1F600. A lone surrogate goes to the converter as it is.
    if (ch >= 0xD800 && ch < 0xDC00 && i + 3 < units.size()) {
      const char32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        ch = 0x10000 + ((ch - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    out.push_back(static_cast<char>(plat::UnicodeToAnsiChar(ch)));
  }
  return out;
}

}  // namespace

TRDPlainTextWriter::TRDPlainTextWriter(TCustomRDData& data, std::string path, int lineWidth, bool textOnly,
                                       bool unicode)
    : data_(data), path_(std::move(path)), lineWidth_(lineWidth), textOnly_(textOnly), unicode_(unicode) {}

bool TRDPlainTextWriter::Write(const TRDItemRange& range, bool selection, std::string& stream) {
  try {
    const int first = range.StartItemNo;
    const int last = range.EndItemNo;
    // An invalid range is not a failure: nothing is appended and the result is true.
    if (first < 0 || last < first || last >= data_.ItemCount()) return true;
    // A selection inside a list item starts with the item's marker.
    if (selection) {
      const int lineStart = data_.FindLineStart(first);
      // When the range's first item is not at its line's start and that line opens with a list
      // marker, the marker's text comes first.
      if (lineStart < first && data_.GetItem(lineStart)->StyleNo == rdsListMarker) stream += NonTextItem(lineStart);
    }
    if (first == last) {
      // One item: both offsets come from the range.
      stream += ItemPart(first, range.StartOffs, range.EndOffs);
      return true;
    }
    // The first item runs from the range's start offset to its own end, middle items are taken
    // whole, and the last item runs up to the range's end offset.
    stream += ItemPart(first, range.StartOffs, data_.ItemOffsetAfter(first));
    for (int i = first + 1; i <= last; ++i) {
      // CR LF goes through Ansi, so it comes out as two UTF-16 units when unicode is set.
      if (data_.StartsNewLine(i)) stream += Ansi("\r\n");
      stream += ItemPart(i, data_.ItemOffsetBefore(i), i == last ? range.EndOffs : data_.ItemOffsetAfter(i));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string TRDPlainTextWriter::ItemPart(int itemNo, int from, int to) const {
  // Nothing of the item lies in the range.
  if (to <= from) return {};
  if (data_.IsTextItem(itemNo)) {
    std::string out;
    // The owner's output stands for the whole item, whatever part of it the range covers.
    if (data_.DoSaveItemToFile(path_, &data_, itemNo, rdsfText, unicode_, out)) return out;
    return TextItemChars(itemNo, from, to);
  }
  // A non-text item spans offsets 0 to 1 and counts only when the range covers all of it.
  if (from > 0 || to < 1) return {};
  if (textOnly_ && !data_.GetItem(itemNo)->GetBoolValue(rdbpHasTextForm)) return {};
  return NonTextItem(itemNo);
}

std::string TRDPlainTextWriter::NonTextItem(int itemNo) const {
  std::string out;
  if (data_.DoSaveItemToFile(path_, &data_, itemNo, rdsfText, unicode_, out)) return out;
  // Rules and similar items size their text form by lineWidth_.
  return Ansi(data_.GetItem(itemNo)->AsText(lineWidth_, &data_, path_));
}

std::string TRDPlainTextWriter::TextItemChars(int itemNo, int from, int to) const {
  const std::string& raw = data_.GetItemTextRaw(itemNo);
  const bool itemUnicode = data_.GetItemOptions(itemNo).Contains(rdioUnicodeText);
  // Bytes of the characters from..to - 1, cut to the text.
  const size_t size = itemUnicode ? 2 : 1;
  // Offsets are 1-based, so character from starts at byte (from - 1) * size. Example: a Unicode
  // item with from 3 and to 6 takes bytes 4 to 9, which is three characters. begin is clamped to
  // the text and substr cuts the length, so offsets past the text give fewer bytes or none.
  const size_t begin = std::min(raw.size(), size * static_cast<size_t>(std::max(from - 1, 0)));
  const std::string_view part = std::string_view(raw).substr(begin, size * static_cast<size_t>(to - from));
  // Unicode text passes through for UTF-16 output and is narrowed otherwise; single-byte text goes
  // through Ansi.
  if (itemUnicode) return unicode_ ? std::string(part) : Utf16ToAnsi(part);
  return Ansi(part);
}

std::string TRDPlainTextWriter::Ansi(std::string_view text) const {
  if (!unicode_) return std::string(text);
  std::string out;
  out.reserve(2 * text.size());
  // Each code page 1252 byte becomes one UTF-16 unit.
  for (unsigned char c : text) AppendUnit(out, plat::AnsiCharToUnicode(c));
  return out;
}

// --- The document data's savers and the copy layer's text writer -----------------------------

bool TCustomRDData::SaveTextToStream(const std::string& path, std::string& stream, int lineWidth, bool selectionOnly,
                                     bool textOnly) {
  // File and stream saving never use UTF-16. selectionOnly picks the range and also sets the
  // selection flag, so a saved selection gets its leading list marker.
  return TRDPlainTextWriter(*this, path, lineWidth, textOnly, false)
      .Write(GetSaveRange(selectionOnly), selectionOnly, stream);
}

bool TCustomRDData::SaveTextToFile(const std::string& fileName, int lineWidth, bool selectionOnly, bool textOnly) {
  return SaveOutputToFile(fileName, [&](const std::string& path, std::string& text) {
    // The text is built by SaveTextToStream with the path that SaveOutputToFile hands in.
    return SaveTextToStream(path, text, lineWidth, selectionOnly, textOnly);
  });
}

bool WriteRangeAsPlainText(TCustomRDData& data, const TRDItemRange& range, int lineWidth, bool textOnly, bool unicode,
                           std::string& out) {
  // out is emptied first, unlike with Write. The range is always treated as a selection, and the
  // path is empty.
  out.clear();
  return TRDPlainTextWriter(data, std::string(), lineWidth, textOnly, unicode).Write(range, true, out);
}

}  // namespace richdoc
