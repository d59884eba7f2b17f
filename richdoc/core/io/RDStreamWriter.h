// TRDStreamWriter: writes a document, or its selection, in the document
// stream ("RichDoc Format"), the format of the clipboard and of drag and
// drop. A stream is a sequence of records, each a header line and a counted
// number of data lines (binary chunks among them in binary mode):
//
//   -8 1 3                        the version, always first
//   -7 ...                        the background (whole document)
//   -9 L 0 0 M 0 K                document data: K 1 text styles, 2
//                                 paragraph styles, 4 list styles (in the
//                                 property stream), 3 the layout, 5 the
//                                 document properties
//   -2 1 0 0 0 T R P + name       a checkpoint, before the item it is on
//   S L P O M T ["Extra"] + L lines   text items, one a line
//   kind ... (the item's own)     other items write their own records
//
// Text items in a row that each start a line, have no checkpoint, and agree
// in style, paragraph style, options, tag and Extra share one record.
// Unicode text is written in hexadecimal (data mode 3), or in binary mode
// as raw UTF-16 ended by U+2029 instead of CR LF; a Unicode record whose
// text itself holds U+2029 is written in hexadecimal in binary mode too, so
// that no line is cut in two. Code page 1252 text that holds CR, LF or NUL,
// which would end its line, is written as Unicode text of the same
// characters (a record of its own), so that every document written reads
// back; it reads back as a Unicode item.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "richdoc/core/data/CRDData.h"
#include "richdoc/core/io/RDLayoutInfo.h"
#include "richdoc/core/text/RDBackground.h"

namespace richdoc {

class TRDStreamWriter : private IRDStreamWriter {
 public:
  // Appends to stream.
  TRDStreamWriter(TCustomRDData& data, std::string& stream) : data_(data), out_(stream) {}

  // Writes the whole document, or its selection (the data's save range)
  // when selectionOnly; layout, background and color are
  // the owner's (null: not written). An empty document writes nothing.
  // False when something failed on the way (the stream keeps what was
  // written).
  bool Write(bool selectionOnly, const TRDLayoutInfo* layout, const TRDBackground* background, TColor color);

 private:
  // A run of text items waiting to be written as one record; UnicodeForm:
  // code page 1252 text written in its Unicode form (see below).
  struct TPendingText {
    int FirstItem = -1;
    int Count = 0;
    bool UnicodeForm = false;
  };

  void WriteStreamLine(std::string_view line) override;
  void WriteGraphicBody(const TGraphic& graphic, bool binary) override;
  void WriteComponentBody(const IRDControl& control, bool binary) override;

  void WriteDocumentRecords(bool selectionOnly, const TRDLayoutInfo* layout, const TRDBackground* background,
                            TColor color);
  void WriteBackground(const TRDBackground& background, TColor color);
  // A document-data record of sub-kind kind whose last line is a body.
  void WriteDataBody(int kind, std::string_view firstLine, std::string_view body);
  void WriteItems(const TRDItemRange& range, bool selectionOnly);
  void WriteCheckpoint(const TRDCPInfo& cp);
  // The characters from..to (caret offsets) of text item itemNo as one
  // record.
  void WritePart(int itemNo, int from, int to, bool continuePara);
  // A text record of item itemNo's header values with lines.
  void WriteTextRecord(int itemNo, std::vector<std::string_view> lines, bool continuePara);
  void Flush();
  // Item itemNo is code page 1252 text that must be written in its Unicode
  // form.
  bool NeedsUnicodeRecord(int itemNo) const;
  void StartPending(int itemNo);
  bool Joins(int itemNo) const;

  TCustomRDData& data_;
  std::string& out_;
  bool binary_ = false;
  TPendingText pending_;
  // The next item record continues a list marker's paragraph.
  bool continueMarker_ = false;
};

}  // namespace richdoc
