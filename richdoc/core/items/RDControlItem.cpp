/*
 * Keeps a registry that maps control class names to factories, and uses it to embed controls in
 * document lines as items. CreateControlByClassName builds a fresh control. SaveComponentStream
 * and LoadComponentStream move its state through a byte stream, and CopyControl chains the two to
 * deep-copy a control. TRDControlItemInfo owns one control. It sizes the control from the document
 * width, places and shows it, and re-parents it to the owner's host control on load, release and
 * delete. In the document stream it writes and reads the control as a body record: the class name
 * picks the factory, then the body fills the new control.
 */
#include "richdoc/core/items/RDControlItem.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "richdoc/core/base/RDFuncs.h"

namespace richdoc {

// --- Control classes ---------------------------------------------------------------

namespace {

// Function-local static, so the map exists on first use by any caller; std::less<> lets find take
// a string_view without building a std::string.
std::map<std::string, TRDControlFactory, std::less<>>& ControlClasses() {
  static std::map<std::string, TRDControlFactory, std::less<>> classes;
  return classes;
}

}  // namespace

void RegisterControlClass(const std::string& className, TRDControlFactory factory) {
  // A second registration under the same name replaces the earlier factory.
  ControlClasses()[className] = std::move(factory);
}

void UnregisterControlClass(const std::string& className) { ControlClasses().erase(className); }

std::unique_ptr<IRDControl> CreateControlByClassName(std::string_view className) {
  auto& classes = ControlClasses();
  auto it = classes.find(className);
  // Unknown names and empty factories both give null rather than throwing.
  if (it == classes.end() || !it->second) return nullptr;
  return it->second();
}

namespace {

constexpr std::string_view kComponentSignature = "RDCS";
// The signature and the two sizes.
constexpr size_t kComponentHeaderSize = 12;

}  // namespace

std::string SaveComponentStream(const IRDControl& control) {
  std::string bytes(kComponentSignature);
  AppendInt32LE(bytes, control.Width());
  AppendInt32LE(bytes, control.Height());
  bytes += control.SaveToStream();
  return bytes;
}

bool LoadComponentStream(IRDControl& control, std::string_view bytes) {
  // Bytes without the signature are handed whole to the control, and its width and height stay as
  // they were.
  if (!bytes.starts_with(kComponentSignature)) return control.LoadFromStream(bytes);
  if (bytes.size() < kComponentHeaderSize) return false;
  const int32_t width = Int32LEAt(bytes, 4);
  const int32_t height = Int32LEAt(bytes, 8);
  // Sizes are checked before the body is loaded, so a rejected header leaves the control
  // untouched.
  if (width < 0 || width > kMaxControlSize || height < 0 || height > kMaxControlSize) return false;
  if (!control.LoadFromStream(bytes.substr(kComponentHeaderSize))) return false;
  // Width and height are applied only after the body loaded, so a failed load never resizes the
  // control.
  control.SetWidth(width);
  control.SetHeight(height);
  return true;
}

// Deep copy by round trip: a new instance of the same registered class is built, then loads the
// source's saved stream; the result is null if the class is not registered or the load fails.
std::unique_ptr<IRDControl> CopyControl(const IRDControl& control) {
  std::unique_ptr<IRDControl> copy = CreateControlByClassName(control.ClassName());
  if (copy && !LoadComponentStream(*copy, SaveComponentStream(control))) copy.reset();
  return copy;
}

// --- TRDControlItemInfo --------------------------------------------------------------

TRDControlItemInfo::TRDControlItemInfo(TRDItemOwner* rdData) : TRDRectItemInfo(rdData) { StyleNo = rdsComponent; }

TRDControlItemInfo::TRDControlItemInfo(TRDItemOwner* rdData, std::unique_ptr<IRDControl> control, TRDVAlign vAlign)
    : TRDControlItemInfo(rdData) {
  Control = std::move(control);
  VAlign = vAlign;
}

TRDControlItemInfo::~TRDControlItemInfo() = default;

int TRDControlItemInfo::MinWidth(const TRDResolution* scaling, TRDStyle* style) const {
  // A percent-width control takes its width from the document, so only the base minimum applies;
  // otherwise the minimum is content width plus spacing on both sides.
  if (HasPercentWidth()) return TCustomRDItemInfo::MinWidth(scaling, style);
  return TRDRectItemInfo::MinWidth(scaling, style);
}

int TRDControlItemInfo::ContentWidth(TRDStyle* /*style*/) const { return Control ? Control->Width() : 0; }

int TRDControlItemInfo::ContentHeight(TRDStyle* /*style*/) const { return Control ? Control->Height() : 0; }

void TRDControlItemInfo::DocWidthChanged(int docWidth, plat::TCanvas& canvas, TRDStyle& style,
                                         const TRDResolution* scaling, bool rightToLeft, int& descent, int& hShift) {
  TRDRectItemInfo::DocWidthChanged(docWidth, canvas, style, scaling, rightToLeft, descent, hShift);
  if (!HasPercentWidth()) return;
  if (Control) {
    // Computed in 64 bits so docWidth * PercentWidth cannot overflow; e.g. docWidth 600 at 50%
    // gives 600*50/100 - 2 = 298, while docWidth 2 at 50% gives -1 and is raised to 0.
    int64_t width = static_cast<int64_t>(docWidth) * PercentWidth / 100 - 2;
    Control->SetWidth(static_cast<int>(std::max<int64_t>(width, 0)));
  }
  descent = spacing;
}

void TRDControlItemInfo::PlaceControl(int left, int top, bool restore) {
  if (!Control) return;
  Control->SetLeft(left + spacing);
  // The top is kept in the tag; only with restore is it copied to the real top, clamped to
  // -10000..10000.
  Control->SetTag(top + spacing);
  if (restore) Control->SetTop(std::clamp(Control->Tag(), -10000, 10000));
  Control->SetVisible(true);
}

bool TRDControlItemInfo::GetBoolValue(int code) const {
  switch (code) {
    case rdbpValid:
      return Control != nullptr;
    case rdbpDisplayActiveState:
    case rdbpImmediateControlOwner:
    case rdbpResizeHandlesOutside:
      return true;
    case rdbpResizable:
      // Any nonzero PercentWidth, even one outside 1..100, turns resizing off.
      return resizable && PercentWidth == 0;
    default:
      return TRDRectItemInfo::GetBoolValue(code);
  }
}

bool TRDControlItemInfo::GetBoolValueInStyle(int code, TRDStyle& style) const {
  // Focus needs all of: a control, a windowed control, a tab stop, and CanFocus.
  if (code == rdbpsAllowsFocus) return Control && Control->Windowed() && Control->TabStop() && Control->CanFocus();
  return TRDRectItemInfo::GetBoolValueInStyle(code, style);
}

void TRDControlItemInfo::AssignFrom(const TCustomRDItemInfo& source) {
  TRDRectItemInfo::AssignFrom(source);
  if (auto* s = dynamic_cast<const TRDControlItemInfo*>(&source)) {
    resizable = s->resizable;
    PercentWidth = s->PercentWidth;
    // The control is deep-copied through its stream; if its class is not registered the copy ends
    // up with no control.
    Control = s->Control ? CopyControl(*s->Control) : nullptr;
  }
}

void TRDControlItemInfo::ReleaseFromData(TRDItemOwner* owner, const std::string& value, bool detach) {
  if (Control) {
    Control->SetVisible(false);
    // With detach or no owner the control is left without a parent; otherwise it moves to the
    // owner's parent control.
    Control->SetParentHost(detach || !owner ? nullptr : owner->GetParentControl());
  }
  TRDRectItemInfo::ReleaseFromData(owner, value, detach);
}

void TRDControlItemInfo::BeforeDelete(TRDItemOwner* rdData, int itemNo, const std::string& itemText) {
  if (Control) {
    // Detached before the owner is told, so the owner's handler sees a control that no longer has
    // a parent.
    Control->SetParentHost(nullptr);
    if (rdData) rdData->ControlAction(rdcaBeforeDelete, itemNo, Control.get());
  }
  TRDRectItemInfo::BeforeDelete(rdData, itemNo, itemText);
}

void TRDControlItemInfo::AfterLoading(TRDLoadFormat /*format*/, TRDItemOwner* rdData, int itemNo) {
  if (!Control || !rdData) return;
  rdData->ControlAction(rdcaAfterLoad, itemNo, Control.get());
  // The owner acts on the loaded control first, then the control is given the owner's parent.
  Control->SetParentHost(rdData->GetParentControl());
}

std::string TRDControlItemInfo::AsText(int /*lineWidth*/, TRDItemOwner* rdData, const std::string& path) {
  if (!rdData || !Control) return {};
  return rdData->DoSaveComponentToFile(path, Control.get(), rdsfText);
}

bool TRDControlItemInfo::SetExtraIntProperty(int32_t code, int32_t value) {
  if (code != rdepResizable)
    return SetMinHeightOnPage(code, value) || TRDRectItemInfo::SetExtraIntProperty(code, value);
  resizable = value != 0;
  return true;
}

bool TRDControlItemInfo::GetExtraIntProperty(int32_t code, int32_t& value) const {
  if (code != rdepResizable)
    return GetMinHeightOnPage(code, value) || TRDRectItemInfo::GetExtraIntProperty(code, value);
  value = resizable ? 1 : 0;
  return true;
}

void TRDControlItemInfo::ListExtraProperties(TRDExtraPropertyLines& lines) const {
  TRDRectItemInfo::ListExtraProperties(lines);
  // Properties are listed after the base class's, min height before resizable, and only when they
  // differ from 0/false.
  if (minheightonpage > 0) lines.push_back({false, rdepMinHeightOnPage, minheightonpage, {}});
  if (resizable) lines.push_back({false, rdepResizable, 1, {}});
}

bool TRDControlItemInfo::ReadDataLine(std::string_view line, TRDItemOwner* rdData, IRDStreamReader& reader,
                                      int lineNo, int lineCount, int dataMode, std::string& itemText,
                                      bool& readBinaryNext) {
  return ReadBodyRecordLine(line, rdData, reader, lineNo, lineCount, dataMode, itemText, readBinaryNext);
}

void TRDControlItemInfo::ContentNeeded(const std::string& itemText, TRDItemOwner* rdData) {
  // Used for records saved without a body: the owner supplies the control from the item text and
  // tag. Called only with a non-null rdData.
  Control = rdData->DoRDFControlNeeded(itemText, Tag);
}

bool TRDControlItemInfo::ReadContentClass(std::string_view className, TRDItemOwner* /*rdData*/) {
  // Streams come from outside (the clipboard, drops, files): only a class
  // registered under the name is made, and it reads the body itself. Any
  // other name reads on as one of an unknown class (ReadContentBody).
  Control = CreateControlByClassName(className);
  // Always succeeds, even with a null control; the failure is reported later by ReadContentBody.
  return true;
}

bool TRDControlItemInfo::ReadContentBody(std::string_view body, bool binary, TRDItemOwner* rdData,
                                         IRDStreamReader& reader) {
  if (Control) {
    // The control has its parent while it reads its stream, and after.
    TRDHostControl* host = rdData ? rdData->GetParentControl() : nullptr;
    Control->SetParentHost(host);
    bool loaded = false;
    try {
      loaded = reader.LoadComponentBody(body, binary, *Control);
    } catch (const std::exception&) {
      loaded = false;
    }
    if (loaded)
      Control->SetParentHost(host);
    else
      Control.reset();
  }
  if (Control) return true;
  // With no control left, the record is accepted only if the owner's options ignore unknown
  // controls; a warning is added either way.
  if (!rdData) return false;
  rdData->AddLoadWarning(rdwUnknownCtrls);
  return rdData->GetRDFOptions().Contains(rdfoIgnoreUnknownCtrls);
}

void TRDControlItemInfo::SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int itemNo,
                                              const std::string& itemText, bool continuePara) const {
  // The body is written only with a control, an owner and rdfoSaveControlsBody; otherwise only the
  // item text and properties are saved.
  bool withBody = Control && rdData && rdData->GetRDFOptions().Contains(rdfoSaveControlsBody);
  SaveBodyRecord(stream, rdData, itemText, continuePara, withBody, withBody ? Control->ClassName() : std::string(),
                 [&](bool binary) {
                   // The write is bracketed by before/after saving actions. The lambda runs only
                   // when withBody is true, so rdData is non-null inside it.
                   rdData->ControlAction(rdcaBeforeSaving, itemNo, Control.get());
                   stream.WriteComponentBody(*Control, binary);
                   rdData->ControlAction(rdcaAfterSaving, itemNo, Control.get());
                 });
}

}  // namespace richdoc
