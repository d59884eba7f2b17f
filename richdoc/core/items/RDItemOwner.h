// TRDItemOwner: what an item asks of the document it belongs to: the
// document's settings and style sheet, the control that hosts it, the
// requests of the stream reader, and the owner's notifications. The document
// data (TCustomRDData) implements it, forwarding to its root and from there
// to the owning control; items know their document only through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/Bitmap.h"
#include "richdoc/core/base/RDHostControl.h"
#include "richdoc/core/base/RDImageList.h"
#include "richdoc/core/base/RDTag.h"
#include "richdoc/core/base/RDTypes.h"

namespace richdoc {

class TCustomRDItemInfo;
class TGraphic;
class TRDStyle;
class IRDControl;

class TRDItemOwner {
 public:
  virtual ~TRDItemOwner() = default;

  virtual TRDOptions GetOptions() const = 0;
  virtual TRDFOptions GetRDFOptions() const = 0;
  virtual TRDLoadWarnings GetLoadWarnings() const = 0;
  virtual void SetLoadWarnings(TRDLoadWarnings value) = 0;
  void AddLoadWarning(TRDLoadWarning warning) { SetLoadWarnings(GetLoadWarnings() + warning); }
  // String tags (rdoTagsArePChars).
  bool TagsAreStrings() const { return GetOptions().Contains(rdoTagsArePChars); }
  virtual TRDStyle* GetStyle() const = 0;
  // The control hosting the document (parent of embedded controls).
  virtual TRDHostControl* GetParentControl() const = 0;

  // The owner's item notification.
  virtual void DoItemAction(TRDItemAction action, TCustomRDItemInfo* item, std::string& text) = 0;
  // The owner's control notification.
  virtual void ControlAction(TRDControlAction action, int itemNo, IRDControl* control) = 0;
  // Asks the owner to save a control in a format; the answer is the text.
  virtual std::string DoSaveComponentToFile(const std::string& path, IRDControl* control, TRDSaveFormat format) = 0;
  // Asks for the hint of item itemNo of rdData (hintText starts as its
  // Extra), and shows a hint on the host control (empty: cancels it).
  virtual void GetItemHint(TRDItemOwner* rdData, int itemNo, std::string& hintText) = 0;
  virtual void ShowHostHint(const std::string& hint) = 0;
  // Hyperlinks: the number of the first jump, and executing one.
  virtual int FirstJumpNo() const = 0;
  virtual void ExecuteJumpNo(int jumpNo) = 0;
  // Requests of the document-stream reader: an image list by tag, a picture
  // and a control by item text and tag (null when the owner has none).
  virtual TCustomImageList* DoRDFImageListNeeded(int32_t imageListTag) = 0;
  virtual std::unique_ptr<TGraphic> DoRDFPictureNeeded(const std::string& name, const TRDTag& tag) = 0;
  virtual std::unique_ptr<IRDControl> DoRDFControlNeeded(const std::string& name, const TRDTag& tag) = 0;

  // The picture of an embedded control for printing: the print
  // component's image, else the control painted into a bitmap. Only the
  // data of a print layout has one; null here.
  virtual std::unique_ptr<plat::TBitmap> GetControlPrintImage(IRDControl& control) { return nullptr; }
};

}  // namespace richdoc
