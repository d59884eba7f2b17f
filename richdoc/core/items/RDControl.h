// IRDControl: an embedded control as the display-free engine sees it. The
// control item owns one and asks it only for these few things; the view
// layer implements the interface over a real widget, tests over a plain
// object. Controls are made by class name through the factories registered
// here; a class name without a factory makes no control. A control record
// of the document stream (outside data) makes a control only of a class
// registered under the record's class name, which then loads itself from
// the record's body (its component stream: its size and its class's own
// state) and refuses bytes that are not its own; any other name leaves the
// control item as one of an unknown class.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "richdoc/core/base/RDHostControl.h"

namespace richdoc {

class IRDControl {
 public:
  virtual ~IRDControl() = default;

  // The name its factory is registered under.
  virtual std::string ClassName() const = 0;

  virtual int Left() const = 0;
  virtual void SetLeft(int value) = 0;
  virtual int Top() const = 0;
  virtual void SetTop(int value) = 0;
  virtual int Width() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual int Height() const = 0;
  virtual void SetHeight(int value) = 0;
  // A number kept for the engine (placing controls keeps a top there).
  virtual int Tag() const = 0;
  virtual void SetTag(int value) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool value) = 0;

  // The control that shows the document and hosts this one (null: none).
  virtual TRDHostControl* ParentHost() const = 0;
  virtual void SetParentHost(TRDHostControl* host) = 0;

  // A windowed control (it has a window of its own, can take the focus).
  virtual bool Windowed() const = 0;
  virtual bool TabStop() const = 0;
  virtual bool CanFocus() const = 0;
  // Takes the keyboard focus (nothing for a control without a window).
  virtual void SetFocus() {}

  // The control's class-specific state as bytes, and loading from them
  // (false when the bytes are not the control's). Its component stream
  // (SaveComponentStream) holds them after its size.
  virtual std::string SaveToStream() const = 0;
  virtual bool LoadFromStream(std::string_view bytes) = 0;
};

// The largest width or height a component stream gives a control: larger
// than any window, and far from what would overflow the layout's sums.
constexpr int kMaxControlSize = 32767;

// The component stream of a control, as the document stream's control
// records and copies of control items carry it: the signature "RDCS", the
// control's width and height (32-bit little-endian each), then its state
// (SaveToStream).
std::string SaveComponentStream(const IRDControl& control);
// Gives the control the state of a component stream, then its size. False
// when the control refuses the state, or when the bytes hold the signature
// without a whole size of 0..kMaxControlSize (the size is then left as it
// was). Bytes without the signature are a state alone, as streams written
// before the size was kept hold it: the control keeps its class's size.
bool LoadComponentStream(IRDControl& control, std::string_view bytes);

using TRDControlFactory = std::function<std::unique_ptr<IRDControl>()>;

// Registers (or replaces) the factory of a control class name.
void RegisterControlClass(const std::string& className, TRDControlFactory factory);
void UnregisterControlClass(const std::string& className);
// A new control of the registered class (exact name), or null.
std::unique_ptr<IRDControl> CreateControlByClassName(std::string_view className);
// A copy of a control: a new control of its registered class loaded from
// its component stream (so of its size); null when the class is not
// registered or the new control refuses the stream.
std::unique_ptr<IRDControl> CopyControl(const IRDControl& control);

}  // namespace richdoc
