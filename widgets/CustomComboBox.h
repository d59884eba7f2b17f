// The combo box of our windows: a selection field, or a one-line edit, with
// a list of items that drops down under it (or stands below it in the simple
// style). It keeps the items, the selection and the text, drops and closes
// the list, answers the keyboard and raises the change, click, drop-down,
// owner-draw and measure events; subclasses give it their look by painting
// over the plain one (Paint) and by placing the edit part (EditRect).
//
// The drop-down list is a borderless list window of the combo box's width
// below it, or above it when the screen has no room below; it shows
// DropDownCount items at most and scrolls the rest. Its items, like the
// selection field's, are painted through the canvas (DrawItem or
// OnDrawItem). While it is down the focus stays on the combo box (or its
// edit part): the keys move the selection, Enter closes the list taking the
// item under the highlight, Escape closes it leaving the selection as it is.
// The pointer over the list moves the highlight and a click takes the item.
// Closed, the combo box under the pointer steps through its items with the
// mouse wheel as with the arrow keys, whether it has the focus or not.
// A press anywhere else (the edit part included), losing the focus and the
// application going to the background close it without taking anything.
#pragma once

#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/draw/MouseInput.h"
#include "platform/gui/Controls.h"
#include "widgets/OwnerDraw.h"

class QLineEdit;
class QListWidget;

namespace widgets {

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox;

// The items of a combo box as ANSI strings. Changing them updates the list
// and keeps the selection on its item (none when that item goes).
class TComboBoxItems {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  // The item; empty for an index outside the items.
  std::string Strings(int index) const;
  std::string operator[](int index) const { return Strings(index); }
  void SetStrings(int index, const std::string& text);
  // Adds at the end, or at its sorted place when the combo box is sorted;
  // answers the index.
  int Add(const std::string& text);
  // Inserts at index (brought into 0..Count), sorted or not.
  void Insert(int index, const std::string& text);
  void Delete(int index);
  // Removes every item; the selection and the edit part's text go too.
  void Clear();
  // First item equal to text (case of ASCII letters ignored), or -1.
  int IndexOf(const std::string& text) const;
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  friend class TCustomComboBox;
  explicit TComboBoxItems(TCustomComboBox& owner) : owner_(owner) {}
  TCustomComboBox& owner_;
  std::vector<std::string> lines_;
};

// --- Rules of the list, free of any window --------------------------------

// Where the drop-down list of a combo box goes, in screen coordinates:
// under the combo box when it fits there, else above it when it fits there,
// else on the side with more room, cut to that room; moved sideways to stay
// inside the work area.
plat::TRect DropDownListRect(const plat::TRect& combo, int width, int height, const plat::TRect& workArea);

// What a key does to the selection of a combo box with count items whose
// selection is current (-1: none): the index it selects, -1 when there are
// no items, or kNotANavigationKey. Up and Down always move by one (from no
// selection to the first item), Page Up and Page Down by page items; Left,
// Right, Home and End count only with allKeys (a combo box without an edit
// part, whose field takes them).
inline constexpr int kNotANavigationKey = -2;
int ComboKeyTarget(uint16_t key, int current, int count, int page, bool allKeys);

// The first item after current, going round, that starts with ch (case of
// ASCII letters ignored); -1 when none does.
int NextItemStartingWith(const std::vector<std::string>& items, int current, char ch);

// --- The control -----------------------------------------------------------

class TCustomComboBox : public plat::TCustomControl {
  Q_OBJECT

 public:
  explicit TCustomComboBox(QWidget* parent = nullptr);
  ~TCustomComboBox() override;

  TComboBoxStyle Style() const { return style_; }
  // Rebuilds the edit part and the list for the new style; items and
  // selection stay.
  void SetStyle(TComboBoxStyle value);

  TComboBoxItems& Items() { return items_; }
  const TComboBoxItems& Items() const { return items_; }

  // -1 for none. Setting a value outside the items clears the selection;
  // the edit part then shows the item (nothing for none). No events.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int value);
  // The edit part's text, or the selected item's without an edit part.
  // Setting it selects the item equal to it (case of ASCII letters
  // ignored); without an edit part a text that is no item clears the
  // selection. No events.
  std::string Text() const;
  void SetText(const std::string& value);
  // The most characters the edit part takes (0: no limit).
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value);
  // Turning it on sorts the items (case of ASCII letters ignored, equal
  // items in their order); Add then puts each item in its place.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  // The most items the drop-down list shows without scrolling (at least 1).
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int value);
  // The items' height: the stored value (16 at first) in the owner-drawn
  // styles, else the font's text height. Values below 1 are ignored.
  int ItemHeight() const;
  void SetItemHeight(int value);
  // Drops or closes the list (closing takes nothing).
  bool DroppedDown() const { return dropped_; }
  void SetDroppedDown(bool value);
  // TabStop reaches the edit part too.
  void SetTabStop(bool value);

  // The edit part (csDropDown and csSimple; else null) and the list.
  QLineEdit* Edit() const;
  QListWidget* ListBox() const;
  // The width of the system's vertical scroll bar, read at creation.
  int ScrollBarWidth() const { return scrollBarWidth_; }
  // The plain look's parts, client coordinates: the button at the right
  // (nothing for csSimple; a press there drops the list), the selection
  // field, and the height of the simple style's field above its list.
  plat::TRect ButtonRect() const;
  plat::TRect FieldRect() const;
  int SimpleFieldHeight() const { return ItemHeight() + 8; }
  bool IsOwnerDraw() const { return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable; }

  // Events (the inherited OnClick fires when the user selects an item, then
  // OnChange; OnChange also fires for every edit by the user; OnDblClick for
  // a double click on the simple style's list).
  plat::TNotifyEvent OnChange;
  plat::TNotifyEvent OnDropDown;
  // The owner-drawn styles' items (list and selection field) are drawn by
  // OnDrawItem when assigned, on Canvas(): its brush and font colour are set
  // for the item (highlight colours when selected).
  TDrawItemEvent OnDrawItem;
  // csOwnerDrawVariable: each item's height, preset to ItemHeight.
  TMeasureItemEvent OnMeasureItem;

 protected:
  // The plain look: a sunken frame, the field (without an edit part) and a
  // raised button with an arrow.
  void Paint() override;
  // Where the edit part sits, client coordinates. Base: inside the frame,
  // left of the button.
  virtual plat::TRect EditRect() const;
  // Default item drawing: the rectangle filled with the brush and the text
  // two pixels in, centred vertically.
  virtual void DrawItem(int index, plat::TRect rect, TOwnerDrawState state);
  virtual void MeasureItem(int index, int& height);
  // Before the list drops (OnDropDown).
  virtual void DropDown();
  // Fires OnChange.
  virtual void Change();
  // After the list dropped or closed. Base: repaint.
  virtual void DroppedDownChanged();

  void KeyDown(uint16_t& key, plat::TShiftState shift) override;
  void KeyPress(char& key) override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void FocusGained() override;
  void FocusLost() override;
  void FontChanged() override;
  void ColorChanged() override;
  void EnabledChanged() override;
  void Resized() override;
  // Recreates the parts after a change of font or style: the edit part's
  // look and place, the list's item heights.
  void RecreateParts();

  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class EditPart;
  class ListPart;
  class ItemPainter;
  friend class TComboBoxItems;

  bool HasEdit() const { return style_ == csDropDown || style_ == csSimple; }
  int ListItemHeight(int index);
  void PaintItem(plat::TCanvas& canvas, int index, const plat::TRect& rect, TOwnerDrawState state);
  // The selection changed by the user: text, repaint, Click, Change.
  void SelectByUser(int index);
  void ShowSelectionInList();
  void OpenList();
  void CloseList(bool accept);
  void PlaceParts();
  void ApplyPartColors();
  // The row of the list under a screen point, -1 for none.
  int ListRowAt(QPoint global) const;
  void ListRowClicked(int row);
  void EditTextEdited();
  bool EditKey(QKeyEvent* event, bool press);
  // Items changed (from TComboBoxItems).
  void ItemInserted(int index);
  void ItemDeleted(int index);
  void ItemChanged(int index);
  void ItemsCleared();
  void FillList();

  TComboBoxStyle style_ = csDropDown;
  TComboBoxItems items_{*this};
  int itemIndex_ = -1;
  int maxLength_ = 0;
  bool sorted_ = false;
  int dropDownCount_ = 8;
  int itemHeight_ = 16;
  bool dropped_ = false;
  // Set while the edit part is made or removed and while the control goes:
  // its focus changes then are no entering or leaving.
  bool partsChanging_ = false;
  int scrollBarWidth_ = 0;
  plat::TWheelNotches wheelNotches_;
  EditPart* edit_ = nullptr;
  ListPart* list_ = nullptr;
  ItemPainter* painter_ = nullptr;
};

}  // namespace widgets
