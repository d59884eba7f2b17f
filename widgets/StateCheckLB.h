// The three-state check list box: an owner-drawn list whose items carry a
// check state (0 unchecked, 1 checked, 2 grayed), drawn as the platform's
// check-box frame or as one of three bitmaps in front of the text, toggled
// by a click on the box or by space on the selected item.
//
// Each item's state is kept in the item itself, so it follows the item when
// the list is sorted and goes away with it.
#pragma once

#include <QListWidget>
#include <QMetaType>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "platform/gui/Controls.h"
#include "platform/draw/Graphics.h"
#include "widgets/OwnerDraw.h"

namespace widgets {

// The check state of one item: State 0, 1 or 2; Checked 1 when State is 1.
struct TItemState {
  uint8_t Checked = 0;
  uint8_t State = 0;
};

class TStateCheckListBox;

// The colours of our windows' list boxes: the face colour behind the rows,
// black text, the system's highlight colours for the selected rows, and
// scroll bars drawn dark on light whatever text colour the window uses.
void ApplyListBoxColors(QAbstractItemView& list, plat::TColor color);

// The items of the list box as ANSI strings.
class TListBoxItems {
 public:
  int Count() const;
  std::string operator[](int index) const { return Strings(index); }
  std::string Strings(int index) const;
  void SetStrings(int index, const std::string& text);
  // Adds at the end, or at its sorted place when the list is sorted;
  // answers the index.
  int Add(const std::string& text);
  // The same with the item's check state given from the start: filling a
  // list this way repaints nothing per item, so it takes linear time.
  int Add(const std::string& text, int state);
  void Insert(int index, const std::string& text);
  void Delete(int index);
  void Clear();
  // First item equal to text (case of ASCII letters ignored), or -1.
  int IndexOf(const std::string& text) const;

 private:
  friend class TStateCheckListBox;
  explicit TListBoxItems(TStateCheckListBox& owner) : owner_(owner) {}
  TStateCheckListBox& owner_;
};

class TStateCheckListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TStateCheckListBox(QWidget* parent = nullptr);
  ~TStateCheckListBox() override;

  // --- Check states ---
  // 0 for an index outside the items.
  int State(int index) const;
  // Nothing for an index outside the items; repaints the item's box only
  // when the state changes.
  void SetState(int index, int state);
  TItemState ItemState(int index) const;
  // The state after a click on the box: 0 -> 2 (AllowGrayed) or 1, 1 -> 0, 2 -> 1.
  void ToggleState(int index);

  // --- Properties ---
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value) { allowGrayed_ = value; }
  bool Flat() const { return flat_; }
  void SetFlat(bool value);
  int Offset() const { return offset_; }
  void SetOffset(int value);
  bool FixedSize() const { return fixedSize_; }
  void SetFixedSize(bool value);
  const plat::TBitmap& BmpChecked() const { return bmpChecked_; }
  const plat::TBitmap& BmpGrayed() const { return bmpGrayed_; }
  const plat::TBitmap& BmpUnchecked() const { return bmpUnchecked_; }
  void SetBmpChecked(const plat::TBitmap& value);
  void SetBmpGrayed(const plat::TBitmap& value);
  void SetBmpUnchecked(const plat::TBitmap& value);
  // True when all three bitmaps are set (then they replace the frame).
  bool UsesBitmaps() const;
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int value);

  TListBoxItems& Items() { return items_; }
  const TListBoxItems& Items() const { return items_; }
  int ItemIndex() const { return currentRow(); }
  void SetItemIndex(int index);
  bool Selected(int index) const;
  void SetSelected(int index, bool value);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);
  bool ExtendedSelect() const { return extendedSelect_; }
  void SetExtendedSelect(bool value);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  plat::TColor Color() const { return color_; }
  void SetColor(plat::TColor value);
  const plat::TFont& Font() const { return font_; }
  plat::TFont& Font() { return font_; }
  void SetFont(const plat::TFont& font) { font_.Assign(font); }

  // The item's rectangle in the list's client area (empty when not shown).
  plat::TRect ItemRect(int index) const;
  // The canvas being drawn on (only while an item is drawn).
  plat::TCanvas& Canvas();
  // Draws one item into a canvas as the list does (brush and font colours
  // for the state first, then OnDrawItem or DrawItem, then the focus frame).
  void PaintItem(plat::TCanvas& canvas, int index, const plat::TRect& rect, TOwnerDrawState state);

  // --- Events ---
  plat::TNotifyEvent OnClick;
  plat::TNotifyEvent OnDblClick;
  plat::TNotifyEvent OnEnter;
  plat::TNotifyEvent OnExit;
  TDrawItemEvent OnDrawItem;
  plat::TMouseEvent OnMouseDown;
  plat::TMouseEvent OnMouseUp;
  plat::TKeyEvent OnKeyDown;

 protected:
  // Draws an item on Canvas() (the row already has the brush and font
  // colours of its state).
  virtual void DrawItem(int index, plat::TRect rect, TOwnerDrawState state);
  // Repaints the box area of an item (the boxes' strip of the rows on show,
  // which needs no layout of the rows).
  virtual void InvalidateCheckArea(int index);
  // Row height from the font and the bitmaps.
  void RecalcItemHeight();

  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Handlers' exceptions stop here and are reported through plat::Messages().
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  friend class TListBoxItems;
  class Delegate;
  // A left press on an item's box toggles its state.
  void ToggleAtPress(const QMouseEvent* event);
  void ApplySelectionMode();
  void ApplyColors();
  int SortedPosition(const std::string& text) const;

  TListBoxItems items_;
  bool allowGrayed_ = false;
  bool flat_ = false;
  int offset_ = 4;
  bool fixedSize_ = true;
  plat::TBitmap bmpChecked_;
  plat::TBitmap bmpGrayed_;
  plat::TBitmap bmpUnchecked_;
  int itemHeight_ = 15;
  bool multiSelect_ = false;
  bool extendedSelect_ = true;
  bool sorted_ = false;
  plat::TColor color_ = plat::clWindow;
  plat::TFont font_;
  plat::TCanvas* active_ = nullptr;
};

}  // namespace widgets

Q_DECLARE_METATYPE(widgets::TItemState)
