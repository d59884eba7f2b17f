/*
 * Adapts a QWidget to the document's IRDControl interface, so that the document can position,
 * show, focus and stream it. The constructor stores the wrapper's address in a dynamic property on
 * the widget, and OfWidget reads it back to map a widget to its control. Geometry and visibility
 * go straight to the widget and fall back to 0, false or a no-op once the QPointer has cleared.
 * SetParentHost moves the widget into a scroller's viewport and reports it to that scroller.
 * RegisterWidgetControlClass installs a factory that builds and wraps a widget for each control of
 * a class name.
 */
#include "richdoc/core/view/RDWidgetControl.h"

#include <utility>

#include "richdoc/core/view/RDScroller.h"

namespace richdoc {

namespace {

// Where a widget keeps the control that wraps it.
constexpr const char* kControlProperty = "_vantor_rd_control";

}  // namespace

TRDWidgetControl::TRDWidgetControl(std::string className, QWidget* widget, TSaveState save, TLoadState load)
    : className_(std::move(className)), widget_(widget), save_(std::move(save)), load_(std::move(load)) {
  // The property holds this wrapper as a void*, and OfWidget casts it straight back.
  if (widget_) widget_->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
}

TRDWidgetControl* TRDWidgetControl::OfWidget(const QWidget* widget) {
  // A widget that was never wrapped has no such property; the invalid QVariant then yields a null
  // void*.
  return widget ? static_cast<TRDWidgetControl*>(widget->property(kControlProperty).value<void*>()) : nullptr;
}

// widget_ is a QPointer, so a widget Qt has already destroyed (with its parent, say) reads as null
// here.
TRDWidgetControl::~TRDWidgetControl() { delete widget_.data(); }

int TRDWidgetControl::Left() const { return widget_ ? widget_->x() : 0; }

void TRDWidgetControl::SetLeft(int value) {
  if (widget_) widget_->move(value, widget_->y());
}

int TRDWidgetControl::Top() const { return widget_ ? widget_->y() : 0; }

void TRDWidgetControl::SetTop(int value) {
  if (widget_) widget_->move(widget_->x(), value);
}

int TRDWidgetControl::Width() const { return widget_ ? widget_->width() : 0; }

void TRDWidgetControl::SetWidth(int value) {
  if (widget_) widget_->resize(value, widget_->height());
}

int TRDWidgetControl::Height() const { return widget_ ? widget_->height() : 0; }

void TRDWidgetControl::SetHeight(int value) {
  if (widget_) widget_->resize(widget_->width(), value);
}

// The document top is read from the scroller through the widget, not kept in this wrapper.
int TRDWidgetControl::Tag() const { return widget_ ? TRDScroller::ControlDocTop(widget_) : 0; }

void TRDWidgetControl::SetTag(int value) {
  if (widget_) TRDScroller::SetControlDocTop(widget_, value);
}

// isHidden is the widget's own flag, so this stays true while a hidden ancestor keeps it off
// screen.
bool TRDWidgetControl::Visible() const { return widget_ && !widget_->isHidden(); }

void TRDWidgetControl::SetVisible(bool value) {
  if (widget_) widget_->setVisible(value);
}

void TRDWidgetControl::SetParentHost(TRDHostControl* host) {
  host_ = host;
  if (!widget_) return;
  // Only a scroller host gives the widget a parent; any other host, or null, leaves the parent
  // null.
  auto* scroller = dynamic_cast<TRDScroller*>(host);
  QWidget* parent = scroller ? scroller->Viewport() : nullptr;
  // Already under that parent: nothing is reparented and the scroller is not told a second time.
  if (widget_->parentWidget() == parent) return;
  // Qt's setParent hides the widget, so its shown state is captured first.
  const bool shown = !widget_->isHidden();
  widget_->setParent(parent);
  // A widget without a parent would become a window of its own.
  if (parent && shown) widget_->show();
  // The scroller is told only after the reparenting; a document installs its focus filter here.
  if (scroller) scroller->ChildControlAdded(widget_);
}

// TabFocus is a bit of the policy, so StrongFocus and WheelFocus also count.
bool TRDWidgetControl::TabStop() const { return widget_ && (widget_->focusPolicy() & Qt::TabFocus); }

bool TRDWidgetControl::CanFocus() const {
  return widget_ && widget_->isVisible() && widget_->isEnabled() && widget_->focusPolicy() != Qt::NoFocus;
}

void TRDWidgetControl::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

std::string TRDWidgetControl::SaveToStream() const { return save_ && widget_ ? save_(*widget_) : std::string(); }

bool TRDWidgetControl::LoadFromStream(std::string_view bytes) {
  // Without a loader, only the empty state that SaveToStream writes in that case is accepted.
  if (!load_ || !widget_) return bytes.empty();
  return load_(*widget_, bytes);
}

void RegisterWidgetControlClass(const std::string& className, std::function<QWidget*()> makeWidget,
                                TRDWidgetControl::TSaveState save, TRDWidgetControl::TLoadState load) {
  // The factory keeps its own copies of the name and callbacks; a null widget from makeWidget
  // gives a null control.
  RegisterControlClass(className, [className, makeWidget, save, load]() -> std::unique_ptr<IRDControl> {
    QWidget* widget = makeWidget();
    if (!widget) return nullptr;
    return std::make_unique<TRDWidgetControl>(className, widget, save, load);
  });
}

}  // namespace richdoc
