/*
 * Writes a document, or its save range, as the document stream, appending to a borrowed string.
 * Write sets binary mode from the options, writes the version, background and document-data
 * records, then walks the item range. Consecutive text items that agree are gathered in pending_
 * and emitted as one record by Flush. Checkpoints, partial items and non-text items flush the run
 * first, so records keep item order. Non-text items write their own records through
 * SaveToDocumentStream, which calls back into the IRDStreamWriter overrides here; continueMarker_
 * carries a list marker's paragraph into the next item record.
 */
#include "richdoc/core/io/RDStreamWriter.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "platform/core/Locale.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/io/RDStreamCodec.h"
#include "richdoc/core/io/RDStyleStream.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/text/RDText.h"

namespace richdoc {

namespace {

// Sub-kinds of document-data records.
enum TDataKind { dkTextStyles = 1, dkParaStyles = 2, dkLayout = 3, dkListStyles = 4, dkDocProperties = 5 };

// Fields joined by one blank.
std::string Fields(std::initializer_list<std::string_view> fields) {
  // An empty first field adds no separator; for example {"-9", "2", "0"} gives "-9 2 0".
  std::string line;
  for (std::string_view f : fields) {
    if (!line.empty()) line += ' ';
    line += f;
  }
  return line;
}

std::string Num(int64_t n) { return plat::IntToStr(n); }

// UTF-16 text that holds the code unit U+2029, which ends a raw line.
bool HoldsParagraphSeparator(std::string_view utf16) {
  // Steps through aligned 16-bit code units, low byte first (little-endian), so 0x29 0x20 split
  // across two units does not match; a trailing odd byte is ignored.
  for (size_t i = 0; i + 1 < utf16.size(); i += 2)
    if (utf16[i] == '\x29' && utf16[i + 1] == '\x20') return true;
  return false;
}

// Code page 1252 text that a text line cannot hold: a line ends at CR, LF
// or NUL. Such text is written in its Unicode form (the UTF-16 code units
// of the same characters), which reads back whole, as a Unicode item.
bool NeedsUnicodeForm(std::string_view ansi) {
  // The explicit length 3 is needed because a plain literal would end at its leading NUL and
  // search for nothing.
  return ansi.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

}  // namespace

// ---------------------------------------------------------------------------
// The line writer and the bodies the items ask for
// ---------------------------------------------------------------------------

void TRDStreamWriter::WriteStreamLine(std::string_view line) { richdoc::WriteStreamLine(out_, line); }

void TRDStreamWriter::WriteGraphicBody(const TGraphic& graphic, bool binary) {
  // In binary mode the graphic goes out through the binary writer; otherwise it becomes a single
  // hexadecimal line.
  if (binary)
    WriteGraphicBinary(out_, graphic);
  else
    WriteStreamLine(GraphicToHex(graphic));
}

void TRDStreamWriter::WriteComponentBody(const IRDControl& control, bool binary) {
  // Same split as for graphics: binary writer in binary mode, one hexadecimal line otherwise.
  if (binary)
    WriteComponentBinary(out_, control);
  else
    WriteStreamLine(ComponentToHex(control));
}

// ---------------------------------------------------------------------------
// The document
// ---------------------------------------------------------------------------

bool TRDStreamWriter::Write(bool selectionOnly, const TRDLayoutInfo* layout, const TRDBackground* background,
                            TColor color) {
  // An empty document returns success without writing anything, not even the version record.
  if (data_.ItemCount() == 0) return true;
  try {
    // binary_ must be set before any record, because WriteBackground, WriteDataBody and
    // WriteTextRecord all read it.
    binary_ = data_.GetRDFOptions().Contains(rdfoSaveBinary);
    WriteDocumentRecords(selectionOnly, layout, background, color);
    WriteItems(data_.GetSaveRange(selectionOnly), selectionOnly);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TRDStreamWriter::WriteDocumentRecords(bool selectionOnly, const TRDLayoutInfo* layout,
                                           const TRDBackground* background, TColor color) {
  const TRDFOptions options = data_.GetRDFOptions();
  // Paragraph styles, list styles and the layout are written only when this data is its own root.
  const bool ownRoot = data_.GetRootData() == &data_;
  // The version record is always the first record written.
  WriteStreamLine("-8 1 3");
  if (!selectionOnly && background && options.Contains(rdfoSaveBack)) WriteBackground(*background, color);
  // Styles and document properties go out for root data, and for every selection.
  if (data_.GetOwnerStateFlags().Contains(rdcfRoot) || selectionOnly) {
    if (const TRDStyle* style = data_.GetStyle()) {
      std::string body;
      if (options.Contains(rdfoSaveTextStyles)) {
        // body is reused for each collection and cleared in between, because WriteStyleCollection
        // appends to it.
        WriteStyleCollection(style->TextStyles(), body);
        WriteDataBody(dkTextStyles, {}, body);
      }
      // List styles travel under the paragraph-style option and the same root condition.
      if (options.Contains(rdfoSaveParaStyles) && ownRoot) {
        body.clear();
        WriteStyleCollection(style->ParaStyles(), body);
        WriteDataBody(dkParaStyles, {}, body);
        body.clear();
        WriteStyleCollection(style->ListStyles(), body);
        WriteDataBody(dkListStyles, {}, body);
      }
    }
    const plat::TStringList* properties = data_.GetDocProperties();
    if (options.Contains(rdfoSaveDocProperties) && properties && !properties->Empty()) {
      // The header counts one data line per property; line breaks are escaped so each property
      // stays on one line.
      WriteStreamLine(Fields({"-9", Num(properties->Count()), "0", "0", "0", "0", Num(dkDocProperties)}));
      for (const std::string& property : *properties) WriteStreamLine(EscapeLineBreaks(property));
    }
  }
  // The layout is written only for the whole document, never for a selection.
  if (!selectionOnly && layout && options.Contains(rdfoSaveLayout) && ownRoot)
    WriteDataBody(dkLayout, {}, layout->SaveToBytes());
}

void TRDStreamWriter::WriteBackground(const TRDBackground& background, TColor color) {
  const TGraphic* image = background.GetImage();
  const std::string style = Num(background.Style);
  // With no image, or style bsNoBitmap, only the header is written: -1 in its third field and no
  // data lines.
  if (!image || background.Style == bsNoBitmap) {
    WriteStreamLine(Fields({"-7", "0", "-1", "0", "0", "0", style, Num(color)}));
    return;
  }
  // With an image, two data lines follow: the class name, then the graphic body. The fifth field
  // is 2 in binary mode and 0 for hexadecimal.
  WriteStreamLine(Fields({"-7", "2", "0", "0", binary_ ? "2" : "0", "0", style, Num(color)}));
  WriteStreamLine(image->ClassName());
  WriteGraphicBody(*image, binary_);
}

void TRDStreamWriter::WriteDataBody(int kind, std::string_view firstLine, std::string_view body) {
  // Two data lines: firstLine (empty from every caller here), then the body, as a binary chunk or
  // as hexadecimal.
  WriteStreamLine(Fields({"-9", "2", "0", "0", binary_ ? "2" : "0", "0", Num(kind)}));
  WriteStreamLine(firstLine);
  if (binary_)
    WriteBinaryChunk(out_, body);
  else
    WriteStreamLine(BytesToHex(body));
}

// ---------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------

void TRDStreamWriter::WriteCheckpoint(const TRDCPInfo& cp) {
  // The tag is formatted according to TagsAreStrings; RaiseEvent and Persistent become 0 or 1, and
  // the name is the one data line.
  WriteStreamLine(Fields({"-2", "1", "0", "0", "0", FormatStreamTag(cp.Tag, data_.TagsAreStrings()),
                          cp.RaiseEvent ? "1" : "0", cp.Persistent ? "1" : "0"}));
  WriteStreamLine(cp.Name);
}

void TRDStreamWriter::WriteTextRecord(int itemNo, std::vector<std::string_view> lines, bool continuePara) {
  const TCustomRDItemInfo& item = *data_.GetItem(itemNo);
  // std::exchange reads continueMarker_ and clears it, so only the first record after a marker
  // continues its paragraph.
  const bool continuesMarker = std::exchange(continueMarker_, false);
  TRDItemOptions options = StreamItemOptions(item.ItemOptions, continuesMarker);
  std::vector<std::string> unicodeForms;
  // One record has a single text mode, so if any line holds CR, LF or NUL, every line is converted
  // to UTF-16. unicodeForms owns the converted text that the views in lines point into.
  if (!options.Contains(rdioUnicodeText) && std::any_of(lines.begin(), lines.end(), NeedsUnicodeForm)) {
    for (std::string_view line : lines) unicodeForms.push_back(AnsiToUnicodeRaw(0, line));
    lines.assign(unicodeForms.begin(), unicodeForms.end());
    options.Include(rdioUnicodeText);
  }
  const bool unicode = options.Contains(rdioUnicodeText);
  // Raw UTF-16 is used only in binary mode and only when no line holds U+2029; every other Unicode
  // record is hexadecimal (mode 3). Code page text is written as plain lines.
  const bool raw = unicode && binary_ &&
                   std::none_of(lines.begin(), lines.end(), [](std::string_view l) { return HoldsParagraphSeparator(l); });
  const bool hex = unicode && !raw;
  // The paragraph field is -1 when the record continues a paragraph or a marker; only the low four
  // option bits are written.
  std::string header =
      Fields({FormatTextStyleRef(item.StyleNo, &data_), Num(static_cast<int64_t>(lines.size())),
              continuePara || continuesMarker ? "-1" : FormatItemParaRef(item.ParaNo, false, &data_),
              Num(options.Word() & 15), hex ? "3" : "0", FormatStreamTag(item.Tag, data_.TagsAreStrings())});
  // Extra is left out of a record that continues a marker.
  if (!item.Extra.empty() && !continuesMarker) header += ' ' + QuoteStreamString(item.Extra);
  WriteStreamLine(header);
  for (std::string_view line : lines) {
    if (hex) {
      WriteStreamLine(BytesToHex(line));
    } else if (raw) {
      // Raw lines skip WriteStreamLine and are each ended by U+2029 in little-endian byte order.
      out_ += line;
      out_ += "\x29\x20";
    } else {
      WriteStreamLine(line);
    }
  }
}

void TRDStreamWriter::WritePart(int itemNo, int from, int to, bool continuePara) {
  const std::string& text = data_.GetItemTextRaw(itemNo);
  // Unicode items take two bytes per character, code page items one.
  const size_t width = data_.GetItem(itemNo)->ItemOptions.Contains(rdioUnicodeText) ? 2 : 1;
  // Caret offsets are 1-based. For a Unicode item "abc" (6 bytes), from 2 and to 4 give start 2
  // and end 6, which is "bc". Clamping keeps start <= end <= size, so offsets out of range give
  // empty or cut text.
  const size_t start = std::min(static_cast<size_t>(std::max(from - 1, 0)) * width, text.size());
  const size_t end = std::clamp(static_cast<size_t>(std::max(to - 1, 0)) * width, start, text.size());
  WriteTextRecord(itemNo, {std::string_view(text).substr(start, end - start)}, continuePara);
}

// Joins compares this result, because a joined record converts either all of its lines or none.
bool TRDStreamWriter::NeedsUnicodeRecord(int itemNo) const {
  return !data_.GetItem(itemNo)->ItemOptions.Contains(rdioUnicodeText) &&
         NeedsUnicodeForm(data_.GetItemTextRaw(itemNo));
}

// A run starts with this item alone; the Unicode-form flag is fixed by it.
void TRDStreamWriter::StartPending(int itemNo) { pending_ = {itemNo, 1, NeedsUnicodeRecord(itemNo)}; }

bool TRDStreamWriter::Joins(int itemNo) const {
  if (pending_.Count == 0) return false;
  const TCustomRDItemInfo& first = *data_.GetItem(pending_.FirstItem);
  const TCustomRDItemInfo& item = *data_.GetItem(itemNo);
  // To join, the item must be text, start a line (one line per item), have no checkpoint (its
  // record must come first), and match the first item in style, paragraph, low four option bits,
  // tag, Extra and need for Unicode form.
  return data_.IsTextItem(itemNo) && data_.StartsNewLine(itemNo) && !item.Checkpoint && item.StyleNo == first.StyleNo &&
         item.ParaNo == first.ParaNo && (item.ItemOptions.Word() & 15) == (first.ItemOptions.Word() & 15) &&
         SameTag(item.Tag, first.Tag) && item.Extra == first.Extra &&
         NeedsUnicodeRecord(itemNo) == pending_.UnicodeForm;
}

void TRDStreamWriter::Flush() {
  if (pending_.Count == 0) return;
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<size_t>(pending_.Count));
  // A run always covers consecutive items, FirstItem through FirstItem + Count - 1.
  for (int i = 0; i < pending_.Count; ++i) lines.emplace_back(data_.GetItemTextRaw(pending_.FirstItem + i));
  // If the run's first item does not start a line, the record continues the paragraph before it.
  WriteTextRecord(pending_.FirstItem, std::move(lines), !data_.StartsNewLine(pending_.FirstItem));
  // Resetting the run makes a second Flush do nothing.
  pending_ = {};
}

void TRDStreamWriter::WriteItems(const TRDItemRange& range, bool selectionOnly) {
  const int first = range.StartItemNo;
  const int last = range.EndItemNo;
  // An empty, reversed or out-of-range range writes no items; the document records are already
  // out.
  if (first < 0 || first > last || last >= data_.ItemCount()) return;
  const auto endsInside = [&](int itemNo) {
    // Only a text item can end inside: that is, when the range end lies before the item's last
    // offset.
    return data_.IsTextItem(itemNo) && range.EndOffs < data_.ItemOffsetAfter(itemNo);
  };
  // startsInside is true when the range starts after the first item's start offset.
  const bool startsInside = range.StartOffs > data_.ItemOffsetBefore(first);

  // Part of one text item.
  if (first == last && data_.IsTextItem(first) && (startsInside || endsInside(first))) {
    if (const TRDCPInfo* cp = data_.GetItemCheckpoint(first); cp && !startsInside) WriteCheckpoint(*cp);
    WritePart(first, range.StartOffs, range.EndOffs, startsInside || !data_.StartsNewLine(first));
    return;
  }

  // A selection that starts inside a list's paragraph carries its marker.
  if (selectionOnly && !data_.StartsParagraph(first)) {
    const int paraStart = data_.FindParaStart(first);
    if (paraStart < first && data_.GetItem(paraStart)->StyleNo == rdsListMarker) {
      // The paragraph's marker item is written first, so the selection reads back as a list
      // paragraph; continueMarker_ then ties the next record to it.
      data_.GetItem(paraStart)->SaveToDocumentStream(*this, &data_, paraStart, data_.GetItemTextRaw(paraStart),
                                                     false);
      continueMarker_ = true;
    }
  }

  for (int i = first; i <= last; ++i) {
    const bool text = data_.IsTextItem(i);
    // Only the tail of a text item starts the output, and it continues a paragraph. A non-text
    // first item is skipped.
    if (i == first && startsInside) {
      // The selection starts after a non-text item: it is left out.
      if (text) WritePart(i, range.StartOffs, data_.ItemOffsetAfter(i), true);
      continue;
    }
    // The selection ends before a non-text item: it is left out, and its
    // checkpoint with it.
    if (i == last && !text && range.EndOffs <= data_.ItemOffsetBefore(i)) break;
    if (i == last && endsInside(i)) {
      // A partly covered last item flushes the run first, to keep order, then writes its
      // checkpoint and head part; returning skips the trailing pending checkpoint.
      Flush();
      if (const TRDCPInfo* cp = data_.GetItemCheckpoint(i)) WriteCheckpoint(*cp);
      WritePart(i, data_.ItemOffsetBefore(i), range.EndOffs, !data_.StartsNewLine(i));
      return;
    }
    // A joining item only extends the run's count.
    if (text && Joins(i)) {
      ++pending_.Count;
      continue;
    }
    // Flushing before the checkpoint places the checkpoint record directly before its own item.
    Flush();
    if (const TRDCPInfo* cp = data_.GetItemCheckpoint(i)) WriteCheckpoint(*cp);
    if (text) {
      StartPending(i);
      // Nothing joins a record that continues a marker's paragraph.
      if (continueMarker_) Flush();
    } else {
      // A non-text item receives the marker flag and clears it.
      data_.GetItem(i)->SaveToDocumentStream(*this, &data_, i, data_.GetItemTextRaw(i),
                                             std::exchange(continueMarker_, false));
    }
  }
  Flush();
  const TRDCPInfo* pendingCP = data_.PendingCheckpoint();
  // The checkpoint pending after the last item is written only when the range reaches the
  // document's last item at end offset 1.
  if (pendingCP && last == data_.ItemCount() - 1 && range.EndOffs == 1) WriteCheckpoint(*pendingCP);
}

}  // namespace richdoc
