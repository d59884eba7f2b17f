// The canvas of a printer: a canvas of some kind (QPainterCanvas for a real
// printer, RecordingCanvas for the fake one) that answers the printer's
// device capabilities and measures at its resolution.
#pragma once

#include "platform/print/Printers.h"

namespace plat {

template <class Base>
class TPrinterCanvas : public Base {
 public:
  using Base::Base;

  // Takes the printer's capabilities: resolution (the font's PixelsPerInch
  // becomes the vertical one), device size (the printable area).
  void SetCaps(const TPrinterCaps& caps) {
    caps_ = caps;
    Base::SetPixelsPerInch(caps.LogPixelsX, caps.LogPixelsY);
    Base::Font().SetPixelsPerInch(caps.LogPixelsY);
  }
  const TPrinterCaps& Caps() const { return caps_; }

  int DeviceCaps(int index) const override { return caps_.Get(index); }
  TSize DeviceSize() const override { return TSize(caps_.HorzRes, caps_.VertRes); }

 private:
  TPrinterCaps caps_;
};

}  // namespace plat
