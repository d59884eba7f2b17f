// The records of a formatted document: TRDDrawLineInfo (one draw item: a
// rectangle in document coordinates showing one item or one line fragment
// of a text item), TRDDrawLines (the draw items in logical order, with a
// reusable gap for partial re-formatting) and TRDJumpInfo (a hyperlink
// area).
//
// Draw items are in logical order: screen lines from top to bottom, and
// inside a line the order of the text (after right-to-left reordering the
// Left values inside a line need not increase).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Cursors.h"
#include "richdoc/core/data/RDItemList.h"

namespace richdoc {

class TCustomRDFormattedData;

// One draw item.
class TRDDrawLineInfo {
 public:
  TRDDrawLineInfo() = default;
  virtual ~TRDDrawLineInfo() = default;
  TRDDrawLineInfo(const TRDDrawLineInfo&) = default;
  TRDDrawLineInfo& operator=(const TRDDrawLineInfo&) = default;

  // Extra width given by justification (already added to Width; drawing
  // puts the text this much to the right inside the rectangle).
  int32_t JustifyExtra = 0;
  // Top-left corner in document coordinates (margins included).
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  // The item shown.
  int32_t ItemNo = 0;
  // 1-based position of the fragment's first character in the item's text;
  // 0 for non-text items (1 for an empty text item).
  int32_t Offset = 0;
  // Characters in the fragment (bytes of the item text); 0 for non-text
  // items.
  int32_t Length = 0;
  // Extra vertical space after the line (percent line spacing); the same in
  // every draw item of a line.
  int32_t LineSpacingExtra = 0;
  // 255 when the draw item begins a screen line, 0 when it continues one
  // (test for non-zero).
  uint8_t StartsLine = 0;

  bool StartsScreenLine() const { return StartsLine != 0; }
  int32_t Right() const { return Left + Width; }
  int32_t Bottom() const { return Top + Height; }

  virtual void SetPosition(int32_t left, int32_t top, uint8_t startsLine, int32_t itemNo) {
    Left = left;
    Top = top;
    StartsLine = startsLine;
    ItemNo = itemNo;
  }
  virtual void SetSize(int32_t width, int32_t height) {
    Width = width;
    Height = height;
  }

  // The multi-part draw item of printing (an item printed in slices over
  // several pages) answers these; a plain draw item has no parts.
  virtual bool HasParts() const { return false; }
  virtual int PartCount() const { return 0; }
  // The vertical position of a part inside the item (the soft page break
  // shown at a slice).
  virtual int GetPartPosition(int partNo) const { return 0; }

  // Same fields (the class is not compared).
  bool SameAs(const TRDDrawLineInfo& other) const {
    return JustifyExtra == other.JustifyExtra && Left == other.Left && Top == other.Top && Width == other.Width &&
           Height == other.Height && ItemNo == other.ItemNo && Offset == other.Offset && Length == other.Length &&
           LineSpacingExtra == other.LineSpacingExtra && StartsLine == other.StartsLine;
  }
  bool operator==(const TRDDrawLineInfo& other) const { return SameAs(other); }
};

// The draw items, owned, with a gap: MarkDeleted frees a range of draw
// items and keeps their slots; InsertLine then fills the gap before it
// inserts for real, and CloseGap removes what is left of the gap with one
// move of the tail. Slots inside the gap hold null.
class TRDDrawLines {
 public:
  TRDDrawLines() = default;
  TRDDrawLines(const TRDDrawLines&) = delete;
  TRDDrawLines& operator=(const TRDDrawLines&) = delete;

  // Slots, the gap's included.
  int Count() const { return static_cast<int>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }
  // The draw item at index (unchecked: 0 <= index < Count()).
  TRDDrawLineInfo* GetLine(int index) const { return lines_[static_cast<size_t>(index)].get(); }
  TRDDrawLineInfo* operator[](int index) const { return GetLine(index); }
  TRDDrawLineInfo* Last() const { return lines_.empty() ? nullptr : lines_.back().get(); }

  // The gap: its first slot (-1 when there is none) and its length.
  int GapStart() const { return gapStart_; }
  int GapCount() const { return gapCount_; }

  // Appends (no gap involved).
  void AddLine(std::unique_ptr<TRDDrawLineInfo> line);
  // Frees draw items first..last and keeps their slots as the gap.
  void MarkDeleted(int first, int last);
  // While the gap has slots the draw item goes into slot index (the gap's
  // first slot during a re-format) and the gap shrinks from the front;
  // otherwise a real insertion at index.
  void InsertLine(int index, std::unique_ptr<TRDDrawLineInfo> line);
  // Frees the draw item at index. During a re-format the draw item just
  // before the gap joins the gap (which starts one slot earlier);
  // otherwise its slot is removed.
  void DeleteLine(int index);
  // Removes the rest of the gap (one move of the tail).
  void CloseGap();
  // Frees every draw item; no gap.
  void Clear();
  void Reserve(int capacity) { lines_.reserve(static_cast<size_t>(capacity < 0 ? 0 : capacity)); }

  // The fragment of draw item index: Length characters from Offset of its
  // item's text.
  std::string GetLineText(int index, const TRDItemList& items) const;
  // count characters from the 1-based position from inside the fragment
  // (cut at the fragment's end).
  std::string GetLineSubText(int index, const TRDItemList& items, int from, int count) const;

 private:
  std::vector<std::unique_ptr<TRDDrawLineInfo>> lines_;
  int gapStart_ = -1;
  int gapCount_ = 0;
};

// A hyperlink area: the rectangle of one draw item of a hyperlink item.
struct TRDJumpInfo {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  // The jump number (the same for every draw item of one item).
  int32_t Id = 0;
  int32_t DrawItemNo = -1;
  plat::TCursor Cursor = 0;
  // The data the jump belongs to.
  TCustomRDFormattedData* RDData = nullptr;
  bool operator==(const TRDJumpInfo&) const = default;
};

}  // namespace richdoc
