/*
 * Implements the three-state check list box on a QListWidget. Each item's TItemState sits in the
 * item's data under kStateRole. A private delegate sends every row's painting through PaintItem,
 * and TListBoxItems edits the rows as ANSI strings. Clicks and the space key change states through
 * ToggleState, which takes the next state from NextState, and SetState repaints only the strip of
 * boxes. RecalcItemHeight sets the row height again whenever the font, the bitmaps or FixedSize
 * change, and the event overrides run Qt's handling inside plat::RunGuardedEvent.
 */
#include "widgets/StateCheckLB.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/core/Ansi.h"
#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"
#include "platform/draw/QPainterCanvas.h"
#include "widgets/StateCheckLBLogic.h"

namespace widgets {

using plat::TCanvas;
using plat::TRect;

namespace {

// The role just after Qt::UserRole holds the item's TItemState. An item inserted without it, as
// Insert does, reads as {0, 0}, which is unchecked.
constexpr int kStateRole = Qt::UserRole + 1;

// Passes the colour through plat::ColorToRGB and keeps only its red, green and blue bytes, so the
// QColor is always fully opaque.
QColor ToQColor(plat::TColor color) {
  plat::TColor rgb = plat::ColorToRGB(color);
  return QColor(plat::GetRValue(rgb), plat::GetGValue(rgb), plat::GetBValue(rgb));
}

checklist::Rect ToRect(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
TRect ToTRect(const checklist::Rect& r) { return TRect(r.Left, r.Top, r.Right, r.Bottom); }
// QRect::right() is inclusive, so the exclusive right edge is left + width. For example, left 10
// and width 20 give Right 30, where right() would give 29.
TRect ToTRect(const QRect& r) { return TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

// Checked is 1 only for kChecked. State keeps the given value cast to a byte.
TItemState ItemStateOf(int state) {
  return {static_cast<uint8_t>(state == checklist::kChecked ? 1 : 0), static_cast<uint8_t>(state)};
}

}  // namespace

// Base takes the given colour and the highlight roles take the platform's highlight colours. The
// viewport is then updated so the rows repaint at once.
void ApplyListBoxColors(QAbstractItemView& list, plat::TColor color) {
  QPalette p = list.palette();
  p.setColor(QPalette::Base, ToQColor(color));
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::WindowText, Qt::black);
  p.setColor(QPalette::Highlight, ToQColor(plat::clHighlight));
  p.setColor(QPalette::HighlightedText, ToQColor(plat::clHighlightText));
  list.setPalette(p);
  list.viewport()->update();
}

// ---------------------------------------------------------------------------
// Item painting

class TStateCheckListBox::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(TStateCheckListBox* owner) : QStyledItemDelegate(owner), owner_(owner) {}

  // Builds the owner-draw state from Qt's option flags. Focus counts only when the list itself
  // holds the keyboard focus, so the current row of an unfocused list draws no focus frame.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    plat::QPainterCanvas canvas(painter);
    TOwnerDrawState state = 0;
    if (option.state & QStyle::State_Selected) state |= odSelected;
    if (!(option.state & QStyle::State_Enabled)) state |= odDisabled;
    if ((option.state & QStyle::State_HasFocus) && owner_->hasFocus()) state |= odFocused;
    owner_->PaintItem(canvas, index.row(), ToTRect(option.rect), state);
    canvas.Detach();
  }

  // Every row answers ItemHeight() whatever its text. With uniform item sizes this is the height
  // the view lays rows out with, which is why SetItemHeight and RecalcItemHeight run
  // doItemsLayout.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), owner_->ItemHeight());
  }

 private:
  TStateCheckListBox* owner_;
};

// ---------------------------------------------------------------------------
// Items

int TListBoxItems::Count() const { return owner_.count(); }

std::string TListBoxItems::Strings(int index) const {
  QListWidgetItem* item = owner_.item(index);
  // QListWidget::item answers null for an index outside the rows, so such an index reads as an
  // empty string.
  return item ? plat::QStringToAnsi(item->text()) : std::string();
}

void TListBoxItems::SetStrings(int index, const std::string& text) {
  if (QListWidgetItem* item = owner_.item(index)) item->setText(plat::AnsiToQString(text));
}

int TListBoxItems::Add(const std::string& text) { return Add(text, checklist::kUnchecked); }

int TListBoxItems::Add(const std::string& text, int state) {
  // The state goes into the item before the item goes into the list, so
  // there is no box to repaint; a repaint per item would lay out the whole
  // list each time.
  auto* item = new QListWidgetItem(plat::AnsiToQString(text));
  item->setData(kStateRole, QVariant::fromValue(ItemStateOf(state)));
  // In a sorted list the place comes from a binary search of the current texts; otherwise the item
  // goes at the end.
  const int index = owner_.sorted_ ? owner_.SortedPosition(text) : Count();
  owner_.insertItem(index, item);
  return index;
}

void TListBoxItems::Insert(int index, const std::string& text) {
  // The index is clamped to 0..Count(), so a negative index inserts at the front and a too-large
  // one appends. The item goes at that place even when Sorted is set.
  owner_.insertItem(std::clamp(index, 0, Count()), plat::AnsiToQString(text));
}

void TListBoxItems::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // Indices outside the rows are ignored. takeItem hands the item over, so it is deleted here.
  delete owner_.takeItem(index);
}

void TListBoxItems::Clear() { owner_.clear(); }

int TListBoxItems::IndexOf(const std::string& text) const {
  // Linear scan that answers the first match, so a duplicate later in the list is never found.
  for (int i = 0; i < Count(); ++i)
    if (plat::CompareTextAscii(Strings(i), text) == 0) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// TStateCheckListBox

TStateCheckListBox::TStateCheckListBox(QWidget* parent) : QListWidget(parent), items_(*this) {
  setItemDelegate(new Delegate(this));
  setUniformItemSizes(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  // The font starts as the parent's. Its OnChange keeps the Qt font and the row height in step
  // with later edits through Font(). The destructor clears OnChange so that a change during
  // teardown cannot call into the widget.
  font_.Assign(plat::ParentFontOf(parent));
  font_.OnChange = [this] {
    setFont(plat::ToQFont(font_));
    RecalcItemHeight();
  };
  setFont(plat::ToQFont(font_));
  ApplySelectionMode();
  ApplyColors();
  RecalcItemHeight();
  // Every selection change raises OnClick inside RunGuarded, whether the user made it or
  // SetItemIndex or SetSelected did.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    plat::RunGuarded([this] {
      if (OnClick) OnClick(this);
    });
  });
}

TStateCheckListBox::~TStateCheckListBox() { font_.OnChange = nullptr; }

// --- States --------------------------------------------------------------------

TItemState TStateCheckListBox::ItemState(int index) const {
  QListWidgetItem* it = item(index);
  // A missing item and an item without the state role both answer {0, 0}.
  if (!it) return {};
  QVariant v = it->data(kStateRole);
  return v.isValid() ? v.value<TItemState>() : TItemState{};
}

int TStateCheckListBox::State(int index) const { return ItemState(index).State; }

void TStateCheckListBox::SetState(int index, int state) {
  QListWidgetItem* it = item(index);
  if (!it) return;
  // Setting the state an item already has does nothing, so nothing repaints.
  if (ItemState(index).State == state) return;
  it->setData(kStateRole, QVariant::fromValue(ItemStateOf(state)));
  InvalidateCheckArea(index);
}

// For example, with AllowGrayed a state of 0 goes to 2, then to 1, then back to 0.
void TStateCheckListBox::ToggleState(int index) { SetState(index, checklist::NextState(State(index), allowGrayed_)); }

void TStateCheckListBox::InvalidateCheckArea(int index) {
  // Bad indices and a hidden list skip the repaint.
  if (index < 0 || index >= count() || !isVisible()) return;
  // The item's own rectangle is not asked for: the view lays out every row
  // to answer it, and a change of state has just told it to lay out again,
  // so each state change would cost as much as the whole list (checking all
  // of 10,000 items took seconds). The strip of the boxes is repainted
  // instead; only the rows on show paint.
  const QRect view = viewport()->rect();
  // The viewport rectangle is shifted by horizontalOffset so the strip lines up with the rows'
  // left edge, and its right and bottom are made exclusive. The strip covers the whole viewport
  // height, so the boxes of every shown row repaint, not only the changed one.
  checklist::Rect a = checklist::CheckArea(
      {view.left() - horizontalOffset(), view.top(), view.right() + 1, view.bottom() + 1}, offset_, itemHeight_);
  viewport()->update(QRect(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top));
}

// --- Properties ------------------------------------------------------------------

void TStateCheckListBox::SetFlat(bool value) {
  if (value == flat_) return;
  flat_ = value;
  viewport()->update();
}

void TStateCheckListBox::SetOffset(int value) {
  if (value == offset_) return;
  offset_ = value;
  viewport()->update();
}

void TStateCheckListBox::SetFixedSize(bool value) {
  if (value == fixedSize_) return;
  fixedSize_ = value;
  RecalcItemHeight();
}

bool TStateCheckListBox::UsesBitmaps() const {
  return !bmpChecked_.Empty() && !bmpGrayed_.Empty() && !bmpUnchecked_.Empty();
}

void TStateCheckListBox::SetBmpChecked(const plat::TBitmap& value) {
  bmpChecked_.Assign(value);
  RecalcItemHeight();
}

void TStateCheckListBox::SetBmpGrayed(const plat::TBitmap& value) {
  bmpGrayed_.Assign(value);
  RecalcItemHeight();
}

void TStateCheckListBox::SetBmpUnchecked(const plat::TBitmap& value) {
  bmpUnchecked_.Assign(value);
  RecalcItemHeight();
}

void TStateCheckListBox::SetItemHeight(int value) {
  // Zero and negative heights are ignored. doItemsLayout makes the view ask sizeHint again, which
  // answers itemHeight_.
  if (value <= 0 || value == itemHeight_) return;
  itemHeight_ = value;
  doItemsLayout();
  viewport()->update();
}

// Measures a space of font_ on the screen canvas and applies ItemHeightFor. For example, a text
// height of 13 with FixedSize and no bitmaps gives 15, and 16-pixel bitmaps give 18. This replaces
// any height set by SetItemHeight.
void TStateCheckListBox::RecalcItemHeight() {
  TCanvas& c = plat::ScreenCanvas();
  c.Font().Assign(font_);
  int h = checklist::ItemHeightFor(c.TextHeight(" "), UsesBitmaps(), bmpChecked_.Height(), fixedSize_);
  if (h != itemHeight_) {
    itemHeight_ = h;
    doItemsLayout();
  }
  viewport()->update();
}

void TStateCheckListBox::SetItemIndex(int index) {
  // Any index outside the rows clears both the current row and the selection.
  if (index < 0 || index >= count()) {
    setCurrentRow(-1);
    clearSelection();
    return;
  }
  setCurrentRow(index);
}

bool TStateCheckListBox::Selected(int index) const {
  QListWidgetItem* it = item(index);
  return it && it->isSelected();
}

void TStateCheckListBox::SetSelected(int index, bool value) {
  if (QListWidgetItem* it = item(index)) it->setSelected(value);
}

void TStateCheckListBox::SetMultiSelect(bool value) {
  multiSelect_ = value;
  ApplySelectionMode();
}

void TStateCheckListBox::SetExtendedSelect(bool value) {
  extendedSelect_ = value;
  ApplySelectionMode();
}

// Without MultiSelect only one row can be selected. With it, ExtendedSelect chooses Qt's shift and
// ctrl range selection; otherwise each click toggles its row.
void TStateCheckListBox::ApplySelectionMode() {
  if (!multiSelect_)
    setSelectionMode(QAbstractItemView::SingleSelection);
  else
    setSelectionMode(extendedSelect_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::MultiSelection);
}

// Upper-bound binary search that ignores the case of ASCII letters, so an equal text goes after
// the existing ones. For example, with texts a, b, b, c and text b, mid 2 gives lo 3, then mid 3
// gives hi 3, and the answer is 3.
int TStateCheckListBox::SortedPosition(const std::string& text) const {
  int lo = 0, hi = count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (plat::CompareTextAscii(items_.Strings(mid), text) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

void TStateCheckListBox::SetSorted(bool value) {
  if (value == sorted_) return;
  sorted_ = value;
  // Turning Sorted off keeps the current order. Turning it on takes every item out and inserts
  // each one at its place among the items already put back; each item keeps its state data.
  if (!sorted_) return;
  // Re-insert every item at its sorted place; the items keep their states.
  std::vector<QListWidgetItem*> taken;
  while (count() > 0) taken.push_back(takeItem(0));
  for (QListWidgetItem* it : taken) insertItem(SortedPosition(plat::QStringToAnsi(it->text())), it);
}

void TStateCheckListBox::SetColor(plat::TColor value) {
  if (value == color_) return;
  color_ = value;
  ApplyColors();
}

void TStateCheckListBox::ApplyColors() { ApplyListBoxColors(*this, color_); }

TRect TStateCheckListBox::ItemRect(int index) const {
  QListWidgetItem* it = item(index);
  if (!it) return TRect();
  return ToTRect(visualItemRect(it));
}

// Outside PaintItem this answers the screen canvas.
TCanvas& TStateCheckListBox::Canvas() { return active_ ? *active_ : plat::ScreenCanvas(); }

// --- Drawing ---------------------------------------------------------------------

void TStateCheckListBox::PaintItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state) {
  // active_ is saved and restored, on an exception too. A nested PaintItem, such as an OnDrawItem
  // handler painting another canvas, therefore leaves Canvas() on the outer canvas.
  TCanvas* previous = active_;
  active_ = &canvas;
  canvas.Font().Assign(font_);
  canvas.Brush().SetStyle(plat::bsSolid);
  if (state & odSelected) {
    canvas.Brush().SetColor(plat::clHighlight);
    canvas.Font().SetColor(plat::clHighlightText);
  } else {
    canvas.Brush().SetColor(color_);
  }
  try {
    if (OnDrawItem)
      OnDrawItem(this, index, rect, state);
    else
      DrawItem(index, rect, state);
    if (state & odFocused) canvas.DrawFocusRect(rect);
  } catch (...) {
    active_ = previous;
    throw;
  }
  active_ = previous;
}

// Fills the row with the brush PaintItem chose, puts the state's bitmap or the check frame offset_
// from the left, and starts the text offset_ past it. For example, Left 0, offset 4 and a 13-wide
// frame give textLeft 21.
void TStateCheckListBox::DrawItem(int index, TRect rect, TOwnerDrawState state) {
  TCanvas& c = Canvas();
  c.FillRect(rect);
  const int s = State(index);
  const int textTop = checklist::TextTop(ToRect(rect), itemHeight_, c.TextHeight(" "));
  const std::string text = items_.Strings(index);
  int textLeft;
  if (UsesBitmaps()) {
    // Any state other than 1 or 2 draws the unchecked bitmap.
    const plat::TBitmap& b = s == checklist::kChecked  ? bmpChecked_
                             : s == checklist::kGrayed ? bmpGrayed_
                                                       : bmpUnchecked_;
    c.Draw(rect.Left + offset_, rect.Top + (itemHeight_ - b.Height()) / 2, b);
    textLeft = rect.Left + offset_ + b.Width() + offset_;
  } else {
    TRect box = ToTRect(checklist::FrameBox(ToRect(rect), offset_, itemHeight_, fixedSize_));
    // The frame is drawn disabled only when the row is disabled.
    c.DrawCheckBoxFrame(box, s, flat_, !(state & odDisabled));
    textLeft = box.Right + offset_;
  }
  c.TextRect(TRect(textLeft, rect.Top, rect.Right, rect.Bottom), textLeft, textTop, text);
}

// --- Input -----------------------------------------------------------------------

void TStateCheckListBox::ToggleAtPress(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  QListWidgetItem* it = itemAt(p);
  if (event->button() == Qt::LeftButton && it) {
    QRect r = visualItemRect(it);
    if (checklist::InCheckBox(p.x(), r.left(), offset_, itemHeight_)) ToggleState(row(it));
  }
}

void TStateCheckListBox::mousePressEvent(QMouseEvent* event) {
  // The toggle comes before Qt's press handling, so an OnClick raised by the selection change
  // already sees the new state.
  ToggleAtPress(event);
  QListWidget::mousePressEvent(event);
  // OnMouseDown runs after Qt has handled the press, so the selection and the current row already
  // reflect it.
  if (OnMouseDown) {
    QPoint p = event->position().toPoint();
    OnMouseDown(this, plat::ButtonOf(event->button()), plat::ShiftStateOf(event->modifiers(), event->buttons()), p.x(),
                p.y());
  }
}

void TStateCheckListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  if (OnMouseUp) {
    QPoint p = event->position().toPoint();
    OnMouseUp(this, plat::ButtonOf(event->button()), plat::ShiftStateOf(event->modifiers(), event->buttons()), p.x(),
              p.y());
  }
}

void TStateCheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press too: on the box it
  // toggles again, as a check box does.
  ToggleAtPress(event);
  QListWidget::mouseDoubleClickEvent(event);
  if (OnMouseDown) {
    QPoint p = event->position().toPoint();
    OnMouseDown(this, plat::ButtonOf(event->button()),
                plat::ShiftStateOf(event->modifiers(), event->buttons()) | plat::ssDouble, p.x(), p.y());
  }
  if (OnDblClick) OnDblClick(this);
}

void TStateCheckListBox::keyPressEvent(QKeyEvent* event) {
  int index = ItemIndex();
  if (index >= 0) {
    // Space without Ctrl or Alt toggles the current row before Qt handles the key. The box strip
    // repaints on every key while a row is current.
    if (event->key() == Qt::Key_Space && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      ToggleState(index);
    InvalidateCheckArea(index);
  }
  uint16_t vk = plat::QtKeyToVirtualKey(event->key());
  QListWidget::keyPressEvent(event);
  // OnKeyDown runs after Qt's handling and only for keys that map to a nonzero virtual key.
  if (OnKeyDown && vk) OnKeyDown(this, vk, plat::ShiftStateOf(event->modifiers()));
}

bool TStateCheckListBox::event(QEvent* event) {
  return plat::RunGuardedEvent([&] { return QListWidget::event(event); });
}

bool TStateCheckListBox::viewportEvent(QEvent* event) {
  return plat::RunGuardedEvent([&] { return QListWidget::viewportEvent(event); });
}

void TStateCheckListBox::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  // Focus that arrives because the window became active raises no OnEnter.
  if (OnEnter && event->reason() != Qt::ActiveWindowFocusReason) OnEnter(this);
}

void TStateCheckListBox::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  if (OnExit && event->reason() != Qt::ActiveWindowFocusReason) OnExit(this);
}

}  // namespace widgets
