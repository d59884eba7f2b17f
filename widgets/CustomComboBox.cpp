/*
 * Implements a combo box from a custom-painted control, a child line edit (present whenever
 * HasEdit() holds) and a list widget. The list is a frameless tool window while it drops down, or
 * a child below the field in csSimple. Items live in TComboBoxItems, which reports each change
 * through ItemInserted, ItemDeleted, ItemChanged and ItemsCleared so the list widget and
 * itemIndex_ stay in step. Keys arrive either through the edit part's EditKey or directly, and are
 * handled in KeyDown and KeyPress with ComboKeyTarget and NextItemStartingWith; every user choice
 * ends in SelectByUser, which fires Click then Change. While the list is down an application-wide
 * event filter closes it, and partsChanging_ mutes selection and focus handling while parts are
 * rebuilt or destroyed.
 */
#include "widgets/CustomComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <numeric>

#include "platform/core/Ansi.h"
#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"
#include "platform/draw/QPainterCanvas.h"
#include "widgets/FlatUtils.h"
#include "widgets/StateCheckLB.h"

namespace widgets {

using plat::TCanvas;
using plat::TColor;
using plat::TRect;

namespace {

// System colours such as clWindow are first resolved to concrete RGB through ColorToRGB, then
// split into channels for Qt.
QColor ToQColor(TColor color) {
  const TColor rgb = plat::ColorToRGB(color);
  return QColor(plat::GetRValue(rgb), plat::GetGValue(rgb), plat::GetBValue(rgb));
}

TRect ToTRect(const QRect& r) { return plat::Bounds(r.left(), r.top(), r.width(), r.height()); }
// Negative sizes are clamped to 0; a TRect whose right edge lies left of its left edge, as
// FieldRect gives on a control narrower than its button, becomes an empty QRect.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height())); }

}  // namespace

// ---------------------------------------------------------------------------
// Rules of the list

TRect DropDownListRect(const TRect& combo, int width, int height, const TRect& workArea) {
  // The list goes below the combo if it fits, else above if it fits, else on the larger side with
  // its height cut to that space. Example: combo top 679, bottom 700, work area 0..768, height
  // 120: below is 68, too small, above is 679, so top = 559. A negative space below is held to 0
  // height.
  const int below = workArea.Bottom - combo.Bottom;
  const int above = combo.Top - workArea.Top;
  int top;
  if (height <= below) {
    top = combo.Bottom;
  } else if (height <= above) {
    top = combo.Top - height;
  } else if (below >= above) {
    height = std::max(0, below);
    top = combo.Bottom;
  } else {
    height = above;
    top = combo.Top - height;
  }
  int left = combo.Left;
  // First the list is pulled left to keep its right edge inside the area; if it is wider than the
  // area, the left edge wins.
  if (left + width > workArea.Right) left = workArea.Right - width;
  if (left < workArea.Left) left = workArea.Left;
  return plat::Bounds(left, top, width, height);
}

// Returns kNotANavigationKey for keys it does not handle, so the caller leaves them alone. Left,
// Right, Home and End count only when allKeys is set (KeyDown passes !HasEdit()), so with an edit
// part they stay with the edit. Example: current 2, count 9, page 7, VK_NEXT: 2 + 7 = 9, clamped
// to 8.
int ComboKeyTarget(uint16_t key, int current, int count, int page, bool allKeys) {
  int step = 0;
  switch (key) {
    case plat::VK_UP:
      step = -1;
      break;
    case plat::VK_DOWN:
      step = 1;
      break;
    case plat::VK_PRIOR:
      step = -std::max(1, page);
      break;
    case plat::VK_NEXT:
      step = std::max(1, page);
      break;
    case plat::VK_LEFT:
    case plat::VK_RIGHT:
      if (!allKeys) return kNotANavigationKey;
      step = key == plat::VK_LEFT ? -1 : 1;
      break;
    case plat::VK_HOME:
      if (!allKeys) return kNotANavigationKey;
      // Home and End ignore the current item and give -1 on an empty list.
      return count > 0 ? 0 : -1;
    case plat::VK_END:
      if (!allKeys) return kNotANavigationKey;
      return count > 0 ? count - 1 : -1;
    default:
      return kNotANavigationKey;
  }
  // This check comes after the switch so an empty list still reports kNotANavigationKey for other
  // keys, and -1 (consumed, nothing to select) for navigation keys.
  if (count <= 0) return -1;
  // With no valid current item every direction lands on item 0, Up included.
  if (current < 0 || current >= count) return 0;
  return std::clamp(current + step, 0, count - 1);
}

// The search is cyclic: it starts just after current and wraps round, comparing only first
// characters after AsciiUpperChar. Example: {"100%", "10%", "150%"}, current 0, '1' gives 1. With
// no valid current, from is -1, so the search starts at item 0. With no items the loop never runs,
// so % n never sees zero.
int NextItemStartingWith(const std::vector<std::string>& items, int current, char ch) {
  const int n = static_cast<int>(items.size());
  const int from = current >= 0 && current < n ? current : -1;
  const char wanted = plat::AsciiUpperChar(ch);
  for (int k = 1; k <= n; ++k) {
    const int i = (from + k) % n;
    if (!items[static_cast<size_t>(i)].empty() && plat::AsciiUpperChar(items[static_cast<size_t>(i)][0]) == wanted) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Items

std::string TComboBoxItems::Strings(int index) const {
  // Out-of-range indexes, -1 included, give an empty string; Text, SetItemIndex and RecreateParts
  // rely on this for "no item".
  return index >= 0 && index < Count() ? lines_[static_cast<size_t>(index)] : std::string();
}

void TComboBoxItems::SetStrings(int index, const std::string& text) {
  // Out-of-range indexes are ignored without notifying the owner.
  if (index < 0 || index >= Count()) return;
  lines_[static_cast<size_t>(index)] = text;
  owner_.ItemChanged(index);
}

// While sorted, upper_bound places the new line after any lines that compare equal under
// CompareTextAscii, so equal lines keep their order of addition. The returned index is the
// position actually used; unsorted, it is always Count().
int TComboBoxItems::Add(const std::string& text) {
  int index = Count();
  if (owner_.sorted_) {
    auto at = std::upper_bound(lines_.begin(), lines_.end(), text, [](const std::string& a, const std::string& b) {
      return plat::CompareTextAscii(a, b) < 0;
    });
    index = static_cast<int>(at - lines_.begin());
  }
  Insert(index, text);
  return index;
}

void TComboBoxItems::Insert(int index, const std::string& text) {
  // Out-of-range positions are clamped, so they prepend or append. Insert does not keep a sorted
  // list in order.
  index = std::clamp(index, 0, Count());
  lines_.insert(lines_.begin() + index, text);
  owner_.ItemInserted(index);
}

void TComboBoxItems::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  lines_.erase(lines_.begin() + index);
  owner_.ItemDeleted(index);
}

void TComboBoxItems::Clear() {
  // The owner is notified even when the list was already empty.
  lines_.clear();
  owner_.ItemsCleared();
}

int TComboBoxItems::IndexOf(const std::string& text) const {
  // The first line equal under CompareTextAscii wins, the same comparison the sorting uses.
  // SetText and EditTextEdited set itemIndex_ from this, so -1 when nothing matches.
  for (int i = 0; i < Count(); ++i)
    if (plat::CompareTextAscii(lines_[static_cast<size_t>(i)], text) == 0) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// The parts

// The edit part: its keys and focus go through the combo box first.
class TCustomComboBox::EditPart : public QLineEdit {
 public:
  // The edit part draws no frame of its own; the combo paints the sunken edge. Its Base colour is
  // set by ApplyPartColors. textEdited fires only for user edits, not for setText, so programmatic
  // text changes never reach EditTextEdited.
  explicit EditPart(TCustomComboBox* combo) : QLineEdit(combo), combo_(combo) {
    setFrame(false);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    connect(this, &QLineEdit::textEdited, this, [this] { plat::RunGuarded([this] { combo_->EditTextEdited(); }); });
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The combo sees each key first; QLineEdit only gets keys EditKey did not consume.
    if (combo_->EditKey(event, true))
      event->accept();
    else
      QLineEdit::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (combo_->EditKey(event, false))
      event->accept();
    else
      QLineEdit::keyReleaseEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override {
    // After the line edit's own handling, the combo's handler runs, so focus on the edit part
    // counts as focus on the combo.
    QLineEdit::focusInEvent(event);
    combo_->focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    combo_->focusOutEvent(event);
  }
  // Handlers' exceptions stop here and are reported through plat::Messages().
  bool event(QEvent* event) override {
    return plat::RunGuardedEvent([&] { return QLineEdit::event(event); });
  }

 private:
  TCustomComboBox* combo_;
};

// The list: a borderless window while it drops down, a child below the
// edit part in the simple style. It never takes the focus.
class TCustomComboBox::ListPart : public QListWidget {
 public:
  explicit ListPart(TCustomComboBox* combo) : QListWidget(combo), combo_(combo) {
    // NoFocus keeps the keyboard on the combo or its edit while the list is open. Mouse tracking
    // lets moves without a button reach mouseMoveEvent for the hover highlight.
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    hide();
  }

  // Does nothing if the list already has the requested form. setParent hides a widget, so the
  // popup form stays hidden until OpenList shows it, while the child form (csSimple) is shown at
  // once because that list is always visible.
  void MakePopup(bool popup) {
    if (popup) {
      if (isWindow()) return;
      setParent(combo_, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
      setAttribute(Qt::WA_ShowWithoutActivating);
      hide();
    } else {
      if (!isWindow()) return;
      setParent(combo_, Qt::Widget);
      show();
    }
  }

  // -1 where no item lies under the point.
  int RowAt(QPoint viewportPos) const { return indexAt(viewportPos).row(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // In csSimple a press focuses the combo and selects at once. When the list drops down, a press
    // only moves the current row; the choice is taken on release.
    const int row = RowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
      if (combo_->style_ == csSimple) {
        combo_->SetFocus();
        if (row >= 0) combo_->ListRowClicked(row);
      } else if (row >= 0) {
        setCurrentRow(row);
      }
    }
    event->accept();
  }
  // While the list drops down, the item under the pointer is highlighted.
  void mouseMoveEvent(QMouseEvent* event) override {
    if (combo_->style_ != csSimple) {
      const int row = RowAt(event->position().toPoint());
      if (row >= 0 && row != currentRow()) setCurrentRow(row);
    }
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Releasing over a row commits it through ListRowClicked, which closes the list with accept.
    if (event->button() == Qt::LeftButton && combo_->style_ != csSimple) {
      const int row = RowAt(event->position().toPoint());
      if (row >= 0) combo_->ListRowClicked(row);
    }
    event->accept();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // Only in csSimple, where the list stays in place, does a double-click reach the combo's
    // DblClick.
    if (event->button() == Qt::LeftButton && combo_->style_ == csSimple) combo_->DblClick();
    event->accept();
  }
  bool event(QEvent* event) override {
    return plat::RunGuardedEvent([&] { return QListWidget::event(event); });
  }
  bool viewportEvent(QEvent* event) override {
    // Mouse events arrive through the viewport, so it is guarded as well.
    return plat::RunGuardedEvent([&] { return QListWidget::viewportEvent(event); });
  }

 private:
  TCustomComboBox* combo_;
};

// Paints and measures the list's items through the combo box.
class TCustomComboBox::ItemPainter : public QStyledItemDelegate {
 public:
  explicit ItemPainter(TCustomComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    plat::RunGuarded([&] {
      plat::QPainterCanvas canvas(painter);
      TOwnerDrawState state = 0;
      // A selected row is also drawn focused only while the list is down or the combo has the
      // focus.
      if (option.state & QStyle::State_Selected) {
        state |= odSelected;
        if (combo_->dropped_ || combo_->Focused()) state |= odFocused;
      }
      if (!combo_->isEnabled()) state |= odDisabled;
      combo_->PaintItem(canvas, index.row(), ToTRect(option.rect), state);
      canvas.Detach();
    });
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Starts at 1 so the row keeps a positive height if the guarded call does not set it.
    int height = 1;
    plat::RunGuarded([&] { height = combo_->ListItemHeight(index.row()); });
    return QSize(option.rect.width(), height);
  }

 private:
  TCustomComboBox* combo_;
};

// ---------------------------------------------------------------------------
// TCustomComboBox

TCustomComboBox::TCustomComboBox(QWidget* parent) : plat::TCustomControl(parent) {
  // Measured once here; ButtonRect and FieldRect both use this width.
  scrollBarWidth_ = plat::VerticalScrollBarWidth(this);
  SetOpaque(true);
  SetColor(plat::clWindow);
  // The delegate is made before the list so it can be installed at once; RecreateParts then adds
  // the edit part the style needs.
  painter_ = new ItemPainter(this);
  list_ = new ListPart(this);
  list_->setItemDelegate(painter_);
  TCustomControl::SetTabStop(true);
  // Default size 145 x 21.
  SetBounds(Left(), Top(), 145, 21);
  RecreateParts();
}

TCustomComboBox::~TCustomComboBox() {
  // With partsChanging_ set, CloseList only hides, and the focus handlers only invalidate, for
  // anything that happens while the parts are deleted. The filter is removed here directly, since
  // the list is not closed the normal way.
  partsChanging_ = true;
  if (dropped_) {
    dropped_ = false;
    qApp->removeEventFilter(this);
  }
  delete edit_;
  edit_ = nullptr;
  delete list_;
  list_ = nullptr;
}

QLineEdit* TCustomComboBox::Edit() const { return edit_; }
QListWidget* TCustomComboBox::ListBox() const { return list_; }

// --- Properties ------------------------------------------------------------------

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
  if (value == style_) return;
  // The list is closed without accepting first, because the new style may change it between popup
  // and child form.
  CloseList(false);
  style_ = value;
  RecreateParts();
}

void TCustomComboBox::SetItemIndex(int value) {
  // Any out-of-range value clears the selection and the edit's text. No Click or Change fires;
  // only SelectByUser fires those.
  if (value < -1 || value >= items_.Count()) value = -1;
  if (value == itemIndex_) return;
  itemIndex_ = value;
  if (edit_) edit_->setText(plat::AnsiToQString(items_.Strings(value)));
  ShowSelectionInList();
  Invalidate();
}

std::string TCustomComboBox::Text() const {
  // With an edit part the text is whatever it holds, which may match no item.
  if (edit_) return plat::QStringToAnsi(edit_->text());
  return items_.Strings(itemIndex_);
}

void TCustomComboBox::SetText(const std::string& value) {
  if (edit_) edit_->setText(plat::AnsiToQString(value));
  // Without an edit part a value matching no item sets itemIndex_ to -1, so Text() afterwards
  // returns "" rather than the value set. No Change fires.
  itemIndex_ = items_.IndexOf(value);
  ShowSelectionInList();
  Invalidate();
}

void TCustomComboBox::SetMaxLength(int value) {
  maxLength_ = std::max(0, value);
  // 0 means no limit; 32767 is QLineEdit's own default maximum.
  if (edit_) edit_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void TCustomComboBox::SetSorted(bool value) {
  if (value == sorted_) return;
  sorted_ = value;
  // Turning sorting off keeps the current order.
  if (!sorted_) return;
  std::vector<std::string>& lines = items_.lines_;
  // Sorting a permutation of indexes, instead of the lines, lets the selected line be followed to
  // its new place. Example: {"b", "a"} with itemIndex_ 0 gives order {1, 0}, so newIndex becomes
  // 1. Lines are moved directly, without item notifications, so the list widget is refilled
  // wholesale.
  std::vector<int> order(lines.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return plat::CompareTextAscii(lines[a], lines[b]) < 0; });
  std::vector<std::string> sorted;
  sorted.reserve(lines.size());
  int newIndex = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(std::move(lines[static_cast<size_t>(order[i])]));
    if (order[i] == itemIndex_) newIndex = static_cast<int>(i);
  }
  lines = std::move(sorted);
  itemIndex_ = newIndex;
  FillList();
  ShowSelectionInList();
  Invalidate();
}

// Held to at least 1.
void TCustomComboBox::SetDropDownCount(int value) { dropDownCount_ = std::max(1, value); }

int TCustomComboBox::ItemHeight() const {
  // Only owner-draw styles use the stored height; the others measure "Wg" in the current font on
  // the screen canvas, so SetItemHeight has no visible effect for them.
  if (IsOwnerDraw()) return itemHeight_;
  TCanvas& screen = plat::ScreenCanvas();
  screen.Font().Assign(Font());
  return screen.TextHeight("Wg");
}

void TCustomComboBox::SetItemHeight(int value) {
  // Values below 1 are ignored. The list is laid out again because it may be caching uniform row
  // sizes.
  if (value < 1) return;
  itemHeight_ = value;
  list_->doItemsLayout();
  PlaceParts();
  Invalidate();
}

void TCustomComboBox::SetDroppedDown(bool value) {
  if (value)
    OpenList();
  else
    CloseList(false);
}

void TCustomComboBox::SetTabStop(bool value) {
  TCustomControl::SetTabStop(value);
  // ClickFocus keeps the edit reachable by mouse but out of the tab chain.
  if (edit_) edit_->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

// --- Geometry --------------------------------------------------------------------

TRect TCustomComboBox::ButtonRect() const {
  // The button sits inside the two-pixel edge and is one scroll bar wide. Example: width 145,
  // scroll bar width 16, height 21: 127..143 by 2..19. It is empty in csSimple.
  if (style_ == csSimple) return TRect();
  return TRect(Width() - 2 - scrollBarWidth_, 2, Width() - 2, Height() - 2);
}

TRect TCustomComboBox::FieldRect() const {
  if (style_ == csSimple) return TRect(3, 3, Width() - 3, SimpleFieldHeight() - 3);
  // The field is inset 3 pixels, one more than the edge. Its right side stops one pixel left of
  // the button's left edge (Width - 2 - scrollBarWidth_).
  return TRect(3, 3, Width() - 3 - scrollBarWidth_, Height() - 3);
}

TRect TCustomComboBox::EditRect() const { return FieldRect(); }

void TCustomComboBox::PlaceParts() {
  if (edit_) edit_->setGeometry(ToQRect(EditRect()));
  // In csSimple the list fills everything below the field.
  if (style_ == csSimple)
    list_->setGeometry(0, SimpleFieldHeight(), Width(), std::max(0, Height() - SimpleFieldHeight()));
}

void TCustomComboBox::RecreateParts() {
  // While parts are created or deleted, partsChanging_ makes focusInEvent and focusOutEvent only
  // invalidate, so moving focus between combo and edit fires no FocusGained or FocusLost.
  partsChanging_ = true;
  if (HasEdit() && !edit_) {
    const bool hadFocus = hasFocus();
    edit_ = new EditPart(this);
    // A new edit part starts with the current item's text, or none.
    edit_->setText(plat::AnsiToQString(items_.Strings(itemIndex_)));
    // The focus proxy sends SetFocus on the combo into the edit part.
    setFocusProxy(edit_);
    edit_->show();
    if (hadFocus) edit_->setFocus(Qt::OtherFocusReason);
  } else if (!HasEdit() && edit_) {
    const bool hadFocus = edit_->hasFocus();
    setFocusProxy(nullptr);
    delete edit_;
    edit_ = nullptr;
    // When the edit part had the focus, the combo takes it back before the edit part is gone.
    if (hadFocus) setFocus(Qt::OtherFocusReason);
  }
  partsChanging_ = false;
  if (edit_) {
    // These settings are reapplied on every call, so a font change through FontChanged reaches the
    // edit part.
    edit_->setFont(plat::ToQFont(Font()));
    edit_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    edit_->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
  }
  list_->MakePopup(style_ != csSimple);
  // Only csOwnerDrawVariable has rows of differing heights, so only it turns uniform sizes off.
  list_->setUniformItemSizes(style_ != csOwnerDrawVariable);
  list_->doItemsLayout();
  ApplyPartColors();
  PlaceParts();
  Invalidate();
}

void TCustomComboBox::ApplyPartColors() {
  if (edit_) {
    QPalette p = edit_->palette();
    p.setColor(QPalette::Base, ToQColor(Color()));
    p.setColor(QPalette::Window, ToQColor(Color()));
    p.setColor(QPalette::Text, ToQColor(Font().Color()));
    p.setColor(QPalette::Disabled, QPalette::Text, ToQColor(plat::clGrayText));
    p.setColor(QPalette::Highlight, ToQColor(plat::clHighlight));
    p.setColor(QPalette::HighlightedText, ToQColor(plat::clHighlightText));
    edit_->setPalette(p);
  }
  if (list_) ApplyListBoxColors(*list_, Color());
}

// --- Items -----------------------------------------------------------------------

void TCustomComboBox::FillList() {
  list_->clear();
  for (const std::string& line : items_.lines_) list_->addItem(plat::AnsiToQString(line));
}

void TCustomComboBox::ItemInserted(int index) {
  if (itemIndex_ >= index) ++itemIndex_;
  // A selection at or after the insertion point moves down with its line. Example: item 2
  // selected, insert at 0: itemIndex_ becomes 3.
  list_->insertItem(index, plat::AnsiToQString(items_.lines_[static_cast<size_t>(index)]));
  ShowSelectionInList();
  Invalidate();
}

void TCustomComboBox::ItemDeleted(int index) {
  // takeItem hands over the QListWidgetItem, which is then deleted. Deleting the selected line
  // clears itemIndex_ but leaves the edit's text as it was.
  delete list_->takeItem(index);
  if (itemIndex_ == index)
    itemIndex_ = -1;
  else if (itemIndex_ > index)
    --itemIndex_;
  ShowSelectionInList();
  Invalidate();
}

void TCustomComboBox::ItemChanged(int index) {
  if (QListWidgetItem* item = list_->item(index))
    item->setText(plat::AnsiToQString(items_.lines_[static_cast<size_t>(index)]));
  Invalidate();
}

void TCustomComboBox::ItemsCleared() {
  list_->clear();
  itemIndex_ = -1;
  // Unlike ItemDeleted, clearing also empties the edit part.
  if (edit_) edit_->clear();
  Invalidate();
}

void TCustomComboBox::ShowSelectionInList() {
  if (itemIndex_ >= 0 && itemIndex_ < list_->count()) {
    list_->setCurrentRow(itemIndex_);
    // The list only scrolls when it is visible; OpenList calls this again after showing it.
    if (list_->isVisible()) list_->scrollToItem(list_->item(itemIndex_));
  } else {
    list_->clearSelection();
    list_->setCurrentRow(-1);
  }
}

int TCustomComboBox::ListItemHeight(int index) {
  // Only csOwnerDrawVariable asks MeasureItem per row, starting from itemHeight_. The result is
  // held to at least 1.
  if (style_ != csOwnerDrawVariable) return ItemHeight();
  int height = itemHeight_;
  MeasureItem(index, height);
  return std::max(1, height);
}

// --- Selection -------------------------------------------------------------------

void TCustomComboBox::SelectByUser(int index) {
  if (index < 0 || index >= items_.Count()) return;
  const std::string& item = items_.lines_[static_cast<size_t>(index)];
  // Re-picking the item that is already selected, with its text still in the field, fires nothing.
  // If the field's text was edited since, the same item is taken again.
  if (index == itemIndex_ && Text() == item) return;
  itemIndex_ = index;
  if (edit_) {
    edit_->setText(plat::AnsiToQString(item));
    // The whole text is selected so the next typed character replaces it.
    edit_->selectAll();
  }
  // A closed drop-down list is left alone here; OpenList brings it up to date when it next drops.
  if (dropped_ || style_ == csSimple) ShowSelectionInList();
  Invalidate();
  Click();
  Change();
}

void TCustomComboBox::EditTextEdited() {
  // Typing selects the item equal to the text under IndexOf, or -1. Only Change fires, never
  // Click.
  itemIndex_ = items_.IndexOf(Text());
  if (dropped_ || style_ == csSimple) ShowSelectionInList();
  Invalidate();
  Change();
}

void TCustomComboBox::ListRowClicked(int row) {
  if (style_ == csSimple) {
    SelectByUser(row);
    return;
  }
  // The row becomes current first because CloseList(true) commits whatever row is current.
  list_->setCurrentRow(row);
  CloseList(true);
}

int TCustomComboBox::ListRowAt(QPoint global) const {
  if (!dropped_) return -1;
  // The point is mapped into the viewport, so the list's frame counts as outside.
  const QPoint p = list_->viewport()->mapFromGlobal(global);
  if (!list_->viewport()->rect().contains(p)) return -1;
  return list_->RowAt(p);
}

// --- Dropping and closing -----------------------------------------------------------

void TCustomComboBox::OpenList() {
  if (dropped_ || style_ == csSimple || !isEnabled() || !isVisible()) return;
  // The OnDropDown handler runs before anything is measured, so items it adds are counted. The
  // guard is then repeated.
  DropDown();
  // The handler may have changed what the list can do.
  if (dropped_ || style_ == csSimple || !isEnabled() || !isVisible()) return;
  const int count = items_.Count();
  int height = 0;
  // The height is the sum of the first min(count, dropDownCount_) rows, or one row for an empty
  // list, plus the frame on both sides. Example: 9 rows of 13 with the default 8: 8 x 13 = 104,
  // plus 2 x 1 = 106.
  for (int i = 0; i < std::min(count, dropDownCount_); ++i) height += ListItemHeight(i);
  if (count == 0) height = ItemHeight();
  height += 2 * list_->frameWidth();
  // The popup is a top-level window, so it is placed in global coordinates. Without a screen the
  // combo's own rect serves as the area.
  const QRect combo(mapToGlobal(QPoint(0, 0)), size());
  const QScreen* screen = this->screen();
  const QRect area = screen ? screen->availableGeometry() : combo;
  list_->setGeometry(ToQRect(DropDownListRect(ToTRect(combo), Width(), height, ToTRect(area))));
  dropped_ = true;
  list_->show();
  // The list starts at its top, scrolled only as far as the selection needs.
  list_->doItemsLayout();
  list_->scrollToTop();
  ShowSelectionInList();
  // Installed on qApp, the filter sees events for every object while the list is down.
  qApp->installEventFilter(this);
  DroppedDownChanged();
}

void TCustomComboBox::CloseList(bool accept) {
  if (!dropped_) return;
  dropped_ = false;
  qApp->removeEventFilter(this);
  // The current row is read before hiding. If parts are changing, the list is only hidden, with no
  // selection and no notification.
  const int row = list_->currentRow();
  list_->hide();
  if (partsChanging_) return;
  // SelectByUser ignores -1, so accepting with no current row changes nothing.
  if (accept) SelectByUser(row);
  // Brings the list's current row back to itemIndex_, so a row the pointer or keys only hovered
  // over is not kept.
  ShowSelectionInList();
  DroppedDownChanged();
}

void TCustomComboBox::DroppedDownChanged() { Invalidate(); }

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::MeasureItem(int index, int& height) {
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

bool TCustomComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (!dropped_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress: {
      // The combo box's own presses toggle the list in MouseDown.
      auto* widget = qobject_cast<QWidget*>(watched);
      // Presses on the combo itself pass, since MouseDown toggles the list. So do presses on the
      // list or anything inside it, and any press whose global position lies within the list.
      if (widget == this || widget == list_ || (widget && list_->isAncestorOf(widget))) break;
      const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      if (QRect(list_->mapToGlobal(QPoint(0, 0)), list_->size()).contains(at)) break;
      CloseList(false);
      break;
    }
    case QEvent::ApplicationDeactivate:
      CloseList(false);
      break;
    case QEvent::ApplicationStateChange:
      if (qApp->applicationState() != Qt::ApplicationActive) CloseList(false);
      break;
    default:
      break;
  }
  // Always false: the press still reaches its target, so clicking another control both closes the
  // list and acts on that control.
  return false;
}

// --- Painting --------------------------------------------------------------------

void TCustomComboBox::PaintItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state) {
  WithCanvas(canvas, [&] {
    canvas.Font().Assign(Font());
    canvas.Brush().SetStyle(plat::bsSolid);
    // Selected rows get the highlight colours; others get the combo's Color, with grey text when
    // disabled.
    if (state & odSelected) {
      canvas.Brush().SetColor(plat::clHighlight);
      canvas.Font().SetColor(plat::clHighlightText);
    } else {
      canvas.Brush().SetColor(Color());
      if (state & odDisabled) canvas.Font().SetColor(plat::clGrayText);
    }
    // An index outside the items, such as -1 in the field, only fills the rectangle.
    if (index < 0 || index >= items_.Count())
      canvas.FillRect(rect);
    else if (IsOwnerDraw() && OnDrawItem)
      OnDrawItem(this, index, rect, state);
    else
      DrawItem(index, rect, state);
  });
}

void TCustomComboBox::DrawItem(int index, TRect rect, TOwnerDrawState) {
  TCanvas& c = Canvas();
  c.FillRect(rect);
  // The text is centred on the height of "Wg" and starts 2 pixels in; TextRect clips it to the
  // rectangle.
  const int y = rect.Top + (rect.Height() - c.TextHeight("Wg")) / 2;
  c.TextRect(rect, rect.Left + 2, y, items_.Strings(index));
}

void TCustomComboBox::Paint() {
  TCanvas& c = Canvas();
  const TRect client = ClientRect();
  c.Brush().SetStyle(plat::bsSolid);
  c.Brush().SetColor(Color());
  c.FillRect(client);

  // The sunken edge around the field.
  TRect edge = style_ == csSimple ? TRect(0, 0, Width(), SimpleFieldHeight()) : client;
  // Two one-pixel lines form the sunken edge. In csSimple it surrounds only the field, not the
  // list.
  DrawFrame3D(c, edge, plat::clBtnShadow, plat::clBtnHighlight, 1);
  edge.Inflate(-1, -1);
  DrawFrame3D(c, edge, plat::cl3DDkShadow, plat::cl3DLight, 1);

  if (!HasEdit()) {
    TOwnerDrawState state = odComboBoxEdit;
    // Without an edit part the field shows the selected item. It is drawn highlighted only while
    // focused and closed, and it is marked odComboBoxEdit for owner-draw handlers.
    if (Focused() && !dropped_) state |= odSelected | odFocused;
    if (!Enabled()) state |= odDisabled;
    PaintItem(c, itemIndex_, FieldRect(), state);
  }

  if (style_ == csSimple) return;
  // The raised button with its arrow, pressed while the list is down.
  const TRect button = ButtonRect();
  c.Brush().SetStyle(plat::bsSolid);
  c.Brush().SetColor(plat::clBtnFace);
  c.FillRect(button);
  // While the list is down the button is drawn pressed: a flat shadow line, with the arrow moved
  // one pixel right and down.
  if (dropped_) {
    DrawFrame3D(c, button, plat::clBtnShadow, plat::clBtnShadow, 1);
  } else {
    DrawFrame3D(c, button, plat::cl3DLight, plat::cl3DDkShadow, 1);
    TRect inner = button;
    inner.Inflate(-1, -1);
    DrawFrame3D(c, inner, plat::clBtnHighlight, plat::clBtnShadow, 1);
  }
  const int cx = (button.Left + button.Right) / 2 + (dropped_ ? 1 : 0);
  const int cy = (button.Top + button.Bottom) / 2 + (dropped_ ? 1 : 0);
  // The arrow is a 7-pixel-wide triangle pointing down. Example: button 127..143 by 2..19 gives cx
  // 135 and cy 10, so the points are (132, 9), (138, 9) and (135, 12).
  const plat::TPoint arrow[3] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
  const TColor arrowColor = Enabled() ? plat::clBtnText : plat::clGrayText;
  c.Pen().SetColor(arrowColor);
  c.Brush().SetColor(arrowColor);
  c.Polygon(arrow);
}

// --- Input -----------------------------------------------------------------------

void TCustomComboBox::KeyDown(uint16_t& key, plat::TShiftState shift) {
  // The base class runs first; a handler that sets key to 0 stops all of the combo's own handling.
  TCustomControl::KeyDown(key, shift);
  if (key == 0) return;
  const bool alt = (shift & plat::ssAlt) != 0;
  // F4 without Alt, or Alt with Up or Down, toggles the list. Closing this way accepts the current
  // row, while MouseDown's toggle closes without accepting.
  if (style_ != csSimple && ((key == plat::VK_F4 && !alt) || ((key == plat::VK_UP || key == plat::VK_DOWN) && alt))) {
    if (dropped_)
      CloseList(true);
    else
      OpenList();
    key = 0;
    return;
  }
  if (dropped_ && (key == plat::VK_RETURN || key == plat::VK_ESCAPE)) {
    CloseList(key == plat::VK_RETURN);
    key = 0;
    return;
  }
  // While the list is down, navigation moves from the list's current row. The page is one less
  // than dropDownCount_, for example 7 with the default 8.
  const int current = dropped_ ? list_->currentRow() : itemIndex_;
  const int target = ComboKeyTarget(key, current, items_.Count(), dropDownCount_ - 1, !HasEdit());
  if (target == kNotANavigationKey) return;
  key = 0;
  // The key is consumed even when nothing can be selected (an empty list).
  if (target < 0) return;
  SelectByUser(target);
  if (dropped_) ShowSelectionInList();
}

void TCustomComboBox::KeyPress(char& key) {
  TCustomControl::KeyPress(key);
  // Only without an edit part, and only printable characters (code 32 and up); every such key is
  // consumed, found or not.
  if (key == 0 || HasEdit() || static_cast<unsigned char>(key) < 32) return;
  const int current = dropped_ ? list_->currentRow() : itemIndex_;
  const int found = NextItemStartingWith(items_.Lines(), current, key);
  if (found >= 0) {
    SelectByUser(found);
    if (dropped_) ShowSelectionInList();
  }
  key = 0;
}

// Returns true when the combo consumed the key, so the edit part skips it. Releases go to KeyUp
// only for keys that map to a virtual key.
bool TCustomComboBox::EditKey(QKeyEvent* event, bool press) {
  const plat::TShiftState shift = plat::ShiftStateOf(event->modifiers());
  const uint16_t vk = plat::QtKeyToVirtualKey(event->key());
  if (!press) {
    if (!vk) return false;
    uint16_t key = vk;
    KeyUp(key, shift);
    return key == 0;
  }
  if (vk) {
    uint16_t key = vk;
    KeyDown(key, shift);
    if (key == 0) return true;
  }
  const QString text = event->text();
  // Ctrl and Alt combinations are not offered to KeyPress and are left to the edit part.
  if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
  // With an edit part KeyPress returns right after the base class, so only a handler there can
  // change or clear ch.
  const char typed = static_cast<char>(plat::UnicodeToAnsiChar(text.at(0).unicode()));
  char ch = typed;
  KeyPress(ch);
  if (ch == 0) return true;
  if (ch != typed) {
    // The handler typed another character in its place.
    edit_->insert(plat::AnsiToQString(std::string(1, ch)));
    return true;
  }
  return false;
}

// With an edit part the keys reach the combo box through it; what the edit
// part leaves goes on to the window.
void TCustomComboBox::keyPressEvent(QKeyEvent* event) {
  if (edit_) {
    event->ignore();
    return;
  }
  TCustomControl::keyPressEvent(event);
}

void TCustomComboBox::keyReleaseEvent(QKeyEvent* event) {
  if (edit_) {
    event->ignore();
    return;
  }
  TCustomControl::keyReleaseEvent(event);
}

// The wheel acts on the combo box under the pointer, focused or not (it
// leaves the focus where it is): each notch selects the item above (wheel
// turned away from the user) or below, as Up and Down do; open or disabled,
// the wheel goes on to the parent.
void TCustomComboBox::wheelEvent(QWheelEvent* event) {
  if (dropped_ || !isEnabled()) {
    event->ignore();
    return;
  }
  event->accept();
  // More notches than items go no further than the last item.
  const int count = items_.Count();
  // The notch count is clamped to plus or minus the item count, and each notch steps one item with
  // a page of 1; positive counts go up. Example: 12 notches away with 9 items make 9 steps, ending
  // at item 0. An empty list stops at the first step.
  for (int notches = std::clamp(wheelNotches_.Add(event->angleDelta().y()), -count, count); notches != 0;
       notches += notches > 0 ? -1 : 1) {
    const int target =
        ComboKeyTarget(notches > 0 ? plat::VK_UP : plat::VK_DOWN, itemIndex_, count, 1, !HasEdit());
    if (target < 0) return;
    SelectByUser(target);
  }
}

void TCustomComboBox::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  // The combo takes the focus before anything else.
  if (button != plat::mbLeft || !Enabled()) return;
  SetFocus();
  if (style_ == csSimple) return;
  // With an edit part only the button toggles the list; without one, the whole control does. This
  // toggle closes without accepting.
  if (HasEdit() && !ButtonRect().Contains(x, y)) return;
  if (dropped_)
    CloseList(false);
  else
    OpenList();
}

void TCustomComboBox::MouseMove(plat::TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  // After a press on the combo, Qt keeps sending mouse events to it until the button is released,
  // so dragging into the open list tracks the row under the pointer through global coordinates.
  if (!dropped_ || !(shift & plat::ssLeft)) return;
  const int row = ListRowAt(mapToGlobal(QPoint(x, y)));
  if (row >= 0 && row != list_->currentRow()) list_->setCurrentRow(row);
}

void TCustomComboBox::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  if (!dropped_ || button != plat::mbLeft) return;
  // Releasing over a row after such a drag commits it. Releasing over the combo gives -1, so the
  // list stays open.
  const int row = ListRowAt(mapToGlobal(QPoint(x, y)));
  if (row >= 0) ListRowClicked(row);
}

// The focus of the combo box and of its edit part come here alike. While the
// parts are rebuilt the focus only passes between them.
void TCustomComboBox::focusInEvent(QFocusEvent* event) {
  if (partsChanging_) {
    Invalidate();
    return;
  }
  TCustomControl::focusInEvent(event);
}

void TCustomComboBox::focusOutEvent(QFocusEvent* event) {
  if (partsChanging_) {
    Invalidate();
    return;
  }
  TCustomControl::focusOutEvent(event);
}

void TCustomComboBox::FocusGained() { Invalidate(); }

void TCustomComboBox::FocusLost() {
  // Losing the focus closes the list without accepting.
  CloseList(false);
  Invalidate();
}

void TCustomComboBox::FontChanged() {
  TCustomControl::FontChanged();
  // The parts are rebuilt so the edit part takes the new font.
  RecreateParts();
}

void TCustomComboBox::ColorChanged() {
  TCustomControl::ColorChanged();
  ApplyPartColors();
}

void TCustomComboBox::EnabledChanged() {
  // The list is closed before the base class reacts, so a disabled combo never keeps it open.
  if (!isEnabled()) CloseList(false);
  TCustomControl::EnabledChanged();
}

void TCustomComboBox::Resized() {
  TCustomControl::Resized();
  PlaceParts();
}

void TCustomComboBox::hideEvent(QHideEvent* event) {
  // Hiding the combo closes the list without accepting, so no popup is left behind.
  CloseList(false);
  TCustomControl::hideEvent(event);
}

}  // namespace widgets
