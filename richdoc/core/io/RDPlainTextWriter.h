// TRDPlainTextWriter: a document, or a range of it, as plain text: CR LF
// before every item that starts a line, nothing between the items of one
// line, in code page 1252 (Unicode items converted, "?" for characters the
// code page lacks) or as UTF-16 code units. Text items give their
// characters, other items their text form for the line width (a rule: a
// line of "-" or "="; a list marker: its number or bullet; a control: the
// owner's text for it). The owner may replace any item's output
// (DoSaveItemToFile, text format).
//
// The document data's SaveTextToStream and SaveTextToFile, and the copy
// layer's text writer WriteRangeAsPlainText (select/RDCopy.h), are defined
// here.
#pragma once

#include <string>

#include "richdoc/core/data/CRDData.h"

namespace richdoc {

class TRDPlainTextWriter {
 public:
  // path: the folder of the output (handed to the items and the owner).
  // lineWidth: the characters a rule spans. textOnly: only items that have
  // a text form (rdbpHasTextForm) besides text items. unicode: UTF-16 code
  // units (two bytes each, little-endian) rather than code page 1252.
  TRDPlainTextWriter(TCustomRDData& data, std::string path, int lineWidth, bool textOnly, bool unicode);

  // Appends the text of range to stream; a selection that starts inside a
  // list item's line starts with the item's marker. False when an
  // exception stopped it (stream then keeps what was written before). An
  // empty range writes nothing.
  bool Write(const TRDItemRange& range, bool selection, std::string& stream);

 private:
  // What item itemNo gives between the offsets from and to.
  std::string ItemPart(int itemNo, int from, int to) const;
  // The owner's replacement of an item's output, else the item's text form.
  std::string NonTextItem(int itemNo) const;
  // Characters from..to - 1 of a text item.
  std::string TextItemChars(int itemNo, int from, int to) const;
  // Code page 1252 text in the output encoding.
  std::string Ansi(std::string_view text) const;

  TCustomRDData& data_;
  std::string path_;
  int lineWidth_;
  bool textOnly_;
  bool unicode_;
};

}  // namespace richdoc
