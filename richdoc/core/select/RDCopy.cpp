/*
 * Puts the selection on the clipboard in each format the options ask for, through the process-wide
 * writer table that RDCopyWriters hands out. CopyToClipboard opens one clipboard scope and calls
 * the per-format copies in a fixed order. Each of them asks a writer for bytes and sets clipboard
 * data only when it got some. The document stream is wrapped in a length-prefixed block, which
 * DocumentStreamOfBlock unpacks again. RunWriter turns an allocation failure inside a writer into
 * the document's no-memory error.
 */
#include "richdoc/core/select/RDCopy.h"

#include <QString>
#include <cstdint>
#include <new>

#include "platform/core/ByteOrder.h"
#include "platform/draw/Clipboard.h"
#include "richdoc/core/base/RDGraphic.h"

namespace richdoc {

std::string DocumentStreamBlock(std::string_view stream) {
  // A 32-bit prefix cannot describe a longer stream. The bad_alloc is one of the failures
  // RunWriter reports as no memory.
  if (stream.size() > UINT32_MAX) throw std::bad_alloc();
  std::string block(4, '\0');
  plat::WriteU32LE(reinterpret_cast<uint8_t*>(block.data()), static_cast<uint32_t>(stream.size()));
  block += stream;
  return block;
}

bool DocumentStreamOfBlock(std::string_view block, std::string_view& stream) {
  stream = {};
  if (block.size() < 4) return false;
  const uint32_t length = plat::ReadU32LE(reinterpret_cast<const uint8_t*>(block.data()));
  // The length is compared with the bytes after the prefix rather than adding 4 to it, so a length
  // near 2^32 cannot wrap. Example: a 10-byte block announcing 6 passes and yields bytes 4 to 9;
  // announcing 7 fails.
  if (length > block.size() - 4) return false;
  stream = block.substr(4, length);
  return true;
}

TRDCopyWriters& RDCopyWriters() {
  // A static local, built on the first call and shared by every caller. Assigning to a member
  // replaces that writer for all later copies.
  static TRDCopyWriters writers{WriteSelectionAsDocumentStream, WriteSelectionAsRTF, WriteRangeAsPlainText};
  return writers;
}

namespace {

// UTF-16 code units (little-endian bytes) as UTF-8.
std::string Utf16BytesToUtf8(const std::string& bytes) {
  // The halving drops an odd trailing byte: 5 bytes give 2 units.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t k = 0; k < units.size(); ++k)
    units[k] = plat::ReadU16LE(reinterpret_cast<const uint8_t*>(bytes.data() + 2 * k));
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toStdString();
}

// Runs a writer; a failed allocation is "No memory".
template <class F>
void RunWriter(F&& f) {
  try {
    f();
  } catch (const std::bad_alloc&) {
    throw ERichDocError(errNoMemory);
  }
}

}  // namespace

// ===========================================================================
// Copying
// ===========================================================================

bool TCustomRDFormattedData::CopyToClipboard(TColor color, const TRDBackground* background) {
  const TRDOptions options = GetOptions();
  // Either text option gives the same UTF-8 copy, and it is made only once when both are set.
  const bool text = options.Contains(rdoAutoCopyText) || options.Contains(rdoAutoCopyUnicodeText);
  const bool anything = text || options.Contains(rdoAutoCopyRDF) || options.Contains(rdoAutoCopyRTF) ||
                        options.Contains(rdoAutoCopyImage) || IsAssignedCopy();
  // With nothing to copy or no selection it returns false, and the clipboard is never opened.
  if (!anything || !SelectionExists()) return false;
  // Every format below is set while this scope is alive; the copy event runs first, before the
  // built-in formats.
  plat::TClipboardScope scope(plat::Clipboard());
  if (IsAssignedCopy()) DoCopy();
  if (options.Contains(rdoAutoCopyRDF)) CopyDocumentStream(color, background);
  if (text) CopyText();
  if (options.Contains(rdoAutoCopyImage)) {
    // A picture that cannot be put there does not stop the other formats.
    try {
      CopyImage();
    } catch (...) {
    }
  }
  if (options.Contains(rdoAutoCopyRTF)) CopyRTF(color, background);
  return true;
}

std::string SelectedTextUtf8(TCustomRDFormattedData& data) { return Utf16BytesToUtf8(data.GetSelectedText(true)); }

void TCustomRDFormattedData::CopyText() {
  std::string utf8;
  // GetSelectedText(true) gives UTF-16LE bytes. They are converted inside RunWriter so that a
  // failed allocation surfaces as errNoMemory.
  RunWriter([&] { utf8 = SelectedTextUtf8(*this); });
  plat::Clipboard().SetText(utf8);
}

void TCustomRDFormattedData::CopyImage() {
  const TGraphic* graphic = GetSingleSelectedItem();
  // No image is offered when there is no single selected picture or when it is empty.
  if (!graphic || graphic->Empty()) return;
  if (const auto* raster = dynamic_cast<const TRasterGraphic*>(graphic)) {
    plat::Clipboard().SetImage(raster->Bitmap());
    return;
  }
  // Other pictures as they look on a white ground.
  plat::TBitmap bitmap(graphic->Width(), graphic->Height());
  bitmap.Canvas().Brush().SetColor(clWhite);
  bitmap.Canvas().FillRect(plat::TRect(0, 0, graphic->Width(), graphic->Height()));
  graphic->Draw(bitmap.Canvas(), 0, 0);
  plat::Clipboard().SetImage(bitmap);
}

bool SelectedDocumentStreamBlock(TCustomRDFormattedData& data, TColor color, const TRDBackground* background,
                                 std::string& block) {
  const TRDSelectionWriter& writer = RDCopyWriters().DocumentStream;
  std::string stream;
  // A missing writer and a failed write both return false with block untouched.
  if (!writer || !writer(data, color, background, stream)) return false;
  block = DocumentStreamBlock(stream);
  return true;
}

void TCustomRDFormattedData::CopyDocumentStream(TColor color, const TRDBackground* background) {
  std::string block;
  RunWriter([&] { SelectedDocumentStreamBlock(*this, color, background, block); });
  // An empty block means the writer was absent or failed, so nothing is set. A successful empty
  // stream still gives a 4-byte block and is offered.
  if (!block.empty()) plat::Clipboard().SetData(kRDFClipboardMime, std::move(block));
}

void TCustomRDFormattedData::CopyRTF(TColor color, const TRDBackground* background) {
  const TRDSelectionWriter& writer = RDCopyWriters().RTF;
  if (!writer) return;
  std::string rtf;
  bool written = false;
  // A writer that returns false sets nothing, even if it wrote part of rtf.
  RunWriter([&] { written = writer(*this, color, background, rtf); });
  if (written) plat::Clipboard().SetData(plat::kMimeRTF, std::move(rtf));
}

}  // namespace richdoc
