/*
 * Writes a document, or only its selection, as plain text into a string, and can save that text to
 * a file. TRDTextWriter::Write gets the save range and then appends one piece per item, with CR LF
 * before each item that starts a line. ItemPart builds each piece: it asks the owner first
 * (DoSaveItemToFile), then falls back to a slice of the item's text or to the item's text form.
 * Offsets into text items start at 1. Unicode items hold two bytes per unit and are converted to
 * single bytes.
 */
#include "richdoc/core/io/RDTextWriter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/Ansi.h"
#include "platform/core/Files.h"

namespace richdoc {

namespace {

// Line width passed by SelectionAsClipboardText; rules in the clipboard text are this many
// characters wide.
constexpr int kClipboardLineWidth = 80;

// Item text as code page 1252: Unicode items (UTF-16 code units, two bytes
// each) converted, "?" for what the code page lacks.
std::string UnicodeToAnsi(std::string_view utf16) {
  std::string out;
  out.reserve(utf16.size() / 2);
  // Loop stops when fewer than two bytes remain, so an odd trailing byte is dropped.
  for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
    // Bytes are read little-endian: the pair 0x41 0x00 gives unit 0x41.
    char32_t unit = static_cast<unsigned char>(utf16[i]) | (static_cast<unsigned char>(utf16[i + 1]) << 8);
    // A high surrogate followed by a low one forms a single code point; a lone high surrogate is
    // passed on unchanged.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < utf16.size()) {
      const char32_t low = static_cast<unsigned char>(utf16[i + 2]) | (static_cast<unsigned char>(utf16[i + 3]) << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        // Together with the loop step, this skips all four bytes of the pair.
        i += 2;
      }
    }
    // Each code point yields exactly one output byte.
    out.push_back(static_cast<char>(plat::UnicodeToAnsiChar(unit)));
  }
  return out;
}

}  // namespace

TRDTextWriter::TRDTextWriter(TCustomRDData& data, std::string path, int lineWidth, bool selectionOnly, bool textOnly)
    : data_(data), path_(std::move(path)), lineWidth_(lineWidth), selectionOnly_(selectionOnly), textOnly_(textOnly) {}

bool TRDTextWriter::Write(std::string& stream) {
  try {
    const TRDItemRange range = data_.GetSaveRange(selectionOnly_);
    const int first = range.StartItemNo;
    const int last = range.EndItemNo;
    // A negative, reversed or out-of-bounds range writes nothing and still counts as success.
    if (first < 0 || last < first || last >= data_.ItemCount()) return true;
    // A selection inside a list item starts with the item's marker.
    if (selectionOnly_) {
      // When the selection starts after the line's marker, that marker's text is added first so
      // the list number or bullet is kept.
      const int lineStart = data_.FindLineStart(first);
      if (lineStart < first && data_.GetItem(lineStart)->StyleNo == rdsListMarker) {
        std::string text;
        // The owner's text takes precedence; the item's own text form is used only when the owner
        // declines.
        if (!data_.DoSaveItemToFile(path_, &data_, lineStart, rdsfText, false, text))
          text = data_.GetItem(lineStart)->AsText(lineWidth_, &data_, path_);
        stream += text;
      }
    }
    // A range inside a single item uses both range offsets on that item.
    if (first == last) {
      stream += ItemPart(first, range.StartOffs, range.EndOffs);
      return true;
    }
    stream += ItemPart(first, range.StartOffs, data_.ItemOffsetAfter(first));
    for (int i = first + 1; i <= last; ++i) {
      // The first item never gets a leading CR LF, so the output does not begin with a line break.
      if (data_.StartsNewLine(i)) stream += "\r\n";
      stream += ItemPart(i, data_.ItemOffsetBefore(i), i == last ? range.EndOffs : data_.ItemOffsetAfter(i));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string TRDTextWriter::ItemPart(int itemNo, int from, int to) const {
  const bool text = data_.IsTextItem(itemNo);
  // Nothing of the item lies in the range.
  if (to <= from) return {};
  // A non-text item is all or nothing: it is written only when the range runs from offset 0 or
  // less to 1 or more.
  if (!text && (from > 0 || to < 1)) return {};
  std::string out;
  if (data_.DoSaveItemToFile(path_, &data_, itemNo, rdsfText, false, out)) return out;
  if (!text) return TextForm(itemNo);
  const std::string& raw = data_.GetItemTextRaw(itemNo);
  // Unicode offsets count two-byte units: from=3, to=6 reads 6 bytes starting at byte 4.
  if (data_.GetItemOptions(itemNo).Contains(rdioUnicodeText))
    return UnicodeToAnsi(std::string_view(raw).substr(std::min(raw.size(), 2 * static_cast<size_t>(from - 1)),
                                                      2 * static_cast<size_t>(to - from)));
  // Offsets start at 1: from=3, to=6 gives raw.substr(2, 3), which is characters 3 to 5. The
  // std::min keeps substr from throwing past the end.
  return raw.substr(std::min(raw.size(), static_cast<size_t>(from - 1)), static_cast<size_t>(to - from));
}

std::string TRDTextWriter::TextForm(int itemNo) const {
  TCustomRDItemInfo& item = *data_.GetItem(itemNo);
  // In text-only mode, items without a text form contribute nothing.
  if (textOnly_ && !item.GetBoolValue(rdbpHasTextForm)) return {};
  return item.AsText(lineWidth_, &data_, path_);
}

std::string SelectionAsClipboardText(TCustomRDData& data) {
  std::string text;
  // Uses an empty path, selection only and text only; a failed write gives an empty string.
  if (!data.SaveTextToStream(std::string(), text, kClipboardLineWidth, true, true)) return {};
  return text;
}

// --- The document data's savers ---------------------------------------------------------

bool TCustomRDData::SaveTextToStream(const std::string& path, std::string& stream, int lineWidth, bool selectionOnly,
                                     bool textOnly) {
  return TRDTextWriter(*this, path, lineWidth, selectionOnly, textOnly).Write(stream);
}

bool TCustomRDData::SaveTextToFile(const std::string& fileName, int lineWidth, bool selectionOnly, bool textOnly) {
  std::string text;
  // The file's folder becomes the path given to items and the owner. The text is built completely
  // before the file is touched.
  if (!SaveTextToStream(plat::ExtractFilePath(fileName), text, lineWidth, selectionOnly, textOnly)) return false;
  try {
    // An exception while saving becomes false.
    plat::SaveFileAtomically(fileName, text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace richdoc
