// TRDWidgetControl: an embedded control of a document over a real widget.
// The control item owns it, and it owns its widget. When the item gives it
// a host (a viewer, or any scroller), the widget becomes a child of the
// host's client area (the scroller takes it into its tab order); the
// document top that the engine keeps for it is the scroller's, apart from
// the widget's own properties (Tag() and SetTag() are
// TRDScroller::ControlDocTop), so nothing the widget shows or stores is
// touched.
//
// RegisterWidgetControlClass registers a class name whose factory makes a
// widget and wraps it, so that control items and the stream reader create
// controls by name.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "richdoc/core/items/RDControl.h"

namespace richdoc {

class TRDWidgetControl : public IRDControl {
 public:
  // The widget's component stream: its state as bytes, and restoring it
  // (false when the bytes are not the widget's). Without them the stream
  // is empty and only an empty one is accepted.
  using TSaveState = std::function<std::string(const QWidget& widget)>;
  using TLoadState = std::function<bool(QWidget& widget, std::string_view bytes)>;

  TRDWidgetControl(std::string className, QWidget* widget, TSaveState save = {}, TLoadState load = {});
  // Frees the widget (unless it is gone already).
  ~TRDWidgetControl() override;
  TRDWidgetControl(const TRDWidgetControl&) = delete;
  TRDWidgetControl& operator=(const TRDWidgetControl&) = delete;

  QWidget* Widget() const { return widget_.data(); }
  // The control that wraps a widget (null: none does).
  static TRDWidgetControl* OfWidget(const QWidget* widget);

  std::string ClassName() const override { return className_; }
  int Left() const override;
  void SetLeft(int value) override;
  int Top() const override;
  void SetTop(int value) override;
  int Width() const override;
  void SetWidth(int value) override;
  int Height() const override;
  void SetHeight(int value) override;
  int Tag() const override;
  void SetTag(int value) override;
  bool Visible() const override;
  void SetVisible(bool value) override;
  TRDHostControl* ParentHost() const override { return host_; }
  // A scroller host takes the widget into its client area; without a host
  // the widget is hidden and has no parent.
  void SetParentHost(TRDHostControl* host) override;
  bool Windowed() const override { return true; }
  bool TabStop() const override;
  bool CanFocus() const override;
  void SetFocus() override;
  std::string SaveToStream() const override;
  bool LoadFromStream(std::string_view bytes) override;

 private:
  std::string className_;
  QPointer<QWidget> widget_;
  TRDHostControl* host_ = nullptr;
  TSaveState save_;
  TLoadState load_;
};

// Registers className: its controls wrap a widget made by makeWidget.
void RegisterWidgetControlClass(const std::string& className, std::function<QWidget*()> makeWidget,
                                TRDWidgetControl::TSaveState save = {}, TRDWidgetControl::TLoadState load = {});

}  // namespace richdoc
