// TRDTextWriter: a document, or its selection, as plain text: code page
// 1252 bytes, CR LF before every item that starts a line, nothing between
// the items of one line. Text items give their characters (Unicode items
// converted, "?" for characters the code page lacks), other items their
// text form for the line width (a rule: a line of "-" or "="; a list
// marker: its number or bullet; a control: the owner's text for it). The
// owner may replace any item's output (DoSaveItemToFile, text format).
//
// The document data's SaveTextToStream and SaveTextToFile forward here.
#pragma once

#include <string>

#include "richdoc/core/data/CRDData.h"

namespace richdoc {

class TRDTextWriter {
 public:
  // path: the folder of the output (handed to the items and the owner).
  // lineWidth: the characters a rule spans. selectionOnly: the selection
  // (GetSaveRange) rather than the whole document. textOnly: only items
  // that have a text form (rdbpHasTextForm) besides text items.
  TRDTextWriter(TCustomRDData& data, std::string path, int lineWidth, bool selectionOnly, bool textOnly);

  // Appends the text to stream; false when an exception stopped it (stream
  // then keeps what was written before). An empty range writes nothing.
  bool Write(std::string& stream);

 private:
  // What item itemNo gives between the offsets from and to.
  std::string ItemPart(int itemNo, int from, int to) const;
  // The text form of a non-text item.
  std::string TextForm(int itemNo) const;

  TCustomRDData& data_;
  std::string path_;
  int lineWidth_;
  bool selectionOnly_;
  bool textOnly_;
};

// The selection as the clipboard's and drag's text format carries it: line
// width 80, only items that have a text form (no terminating NUL). Empty
// without a selection or when writing failed.
std::string SelectionAsClipboardText(TCustomRDData& data);

}  // namespace richdoc
