// TRDScroller: the scrolling window under the document viewer, the editor
// and the print preview. It keeps the document's scroll size and position
// (vertical in scroll units, horizontal in pixels), drives two real scroll
// bars, scrolls its client area and the child controls in it, maps keys and
// the mouse wheel to scrolling, keeps a palette for palette displays, draws
// a themed frame when a theme is open, and can host one in-place editor.
//
// Under the control is a small scroll area of our own: the control (a
// TCustomControl) draws the frame and lays out, synchronously, a client-area
// widget (Viewport(): painting, mouse input and the child controls) and two
// QScrollBar children. Client coordinates are the viewport's. Showing or
// hiding a scroll bar changes ClientWidth() / ClientHeight() at once and
// sends Resized() before UpdateScrollBars returns, so formatting sees the
// final client size; the bars' own stepping is replaced by the scroll
// requests below (WM_VSCROLL / WM_HSCROLL through HandleMessage).
//
// The window: a control gets its window (HandleAllocated) when it is first
// shown or when HandleNeeded() is called (formatting does, before it
// measures). Window creation sets the vertical unit from
// DefaultVerticalScrollUnit(), resets the positions, opens the theme and
// recomputes the scroll bars through overridable hooks; scroll updates and
// scrolling do nothing without a window. Changing BorderStyle, Ctl3D (with a
// single border) or BiDiMode recreates the window; BorderWidth, UseXPThemes
// and a style change lay the frame out again (Resized() when the client
// size changed).
//
// Subclasses (the viewer, the editor, the preview) plug in through the
// virtual operations: the creation hooks, SetVerticalScrollUnit (limits),
// ScrollToV / ScrollToH and DoVScrolled / DoHScrolled (after-scroll work),
// Resized (formatting for a new width), Paint, the palette and drag-and-drop
// hooks.
//
// Child controls of the document live in Viewport(). Each keeps its
// document top apart from its own properties (ControlDocTop); its Top is
// that value clamped to -10000..10000 (RestoreControlTop), so a control far
// below the window never wraps the window system's coordinates.
#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/draw/MouseInput.h"
#include "platform/gui/Controls.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/base/RDHostControl.h"
#include "richdoc/core/base/RDTypes.h"
#include "richdoc/core/items/RDItem.h"

class QMimeData;
class QScrollBar;
class QWheelEvent;

namespace plat {
class TThemeData;
}

namespace richdoc {

class TRDScroller;

// Drop effects answered by the drag-and-drop hooks.
enum : int { DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4 };

// The document data that hosts an in-place editor: told when editing in
// the editor has ended.
class IRDInplaceEditorData {
 public:
  virtual ~IRDInplaceEditorData() = default;
  virtual void InplaceEditingEnded() = 0;
};

class TRDScroller : public plat::TCustomControl, public TRDHostControl {
  Q_OBJECT

 public:
  explicit TRDScroller(QWidget* parent = nullptr);
  ~TRDScroller() override;

  // --- Window ---
  bool HandleAllocated() const { return handleAllocated_; }
  // Creates the window when it does not exist yet.
  void HandleNeeded();
  // Destroys and creates the window again (without a window only the frame
  // is laid out again).
  void RecreateWnd();
  // Being destroyed (set by the destructors).
  bool Destroying() const { return destroying_; }

  // --- Client area (TRDHostControl) ---
  int Width() const override { return plat::TCustomControl::Width(); }
  int ClientWidth() const override { return ClientRect().Width(); }
  int ClientHeight() const override { return ClientRect().Height(); }
  plat::TRect ClientRect() const override;
  // The client area's widget: the parent of the document's child controls.
  QWidget* Viewport() const;
  // The scroll bars (shown or hidden by UpdateScrollBars) and their extents.
  QScrollBar* VScrollBar() const { return vbar_; }
  QScrollBar* HScrollBar() const { return hbar_; }
  bool VScrollBarShown() const { return vShown_; }
  bool HScrollBarShown() const { return hShown_; }
  int VScrollBarWidth() const;
  int HScrollBarHeight() const;

  // --- Scroll model ---
  // Pixels per vertical position (1 before the window exists).
  int VerticalScrollUnit() const { return vUnit_; }
  virtual void SetVerticalScrollUnit(int unit);
  int HPos() const { return hPos_; }  // pixels
  int VPos() const { return vPos_; }  // units
  int XSize() const { return xSize_; }  // pixels
  int YSize() const { return ySize_; }  // units
  int HPage() const { return hPage_; }
  int VPage() const { return vPage_; }
  int HMax() const { return hMax_; }
  int VMax() const { return vMax_; }

  // Takes a new document size (width in pixels, height in units; the
  // horizontal part only when updateH): pages from the client size,
  // positions clamped to max - page + 1 and 0, the bars set (shown when the
  // range exceeds a page; the vertical one disabled rather than hidden when
  // redraw is asked and the keep-visible flag is set). Nothing without a
  // window or while it runs.
  void UpdateScrollBars(int width, int height, bool redraw, bool updateH);
  // Scroll sizes from the client size (width; height divided by the unit).
  void UpdateScrollBarsFromClient();
  // Scrolls to a vertical position in units; with redraw the client area
  // scrolls (or repaints, when the background is visible), without only the
  // child controls move. DoVScrolled follows every change.
  virtual void ScrollToV(int pos, bool redraw);
  // The same horizontally (pixels, always redrawn); DoHScrolled follows.
  virtual void ScrollToH(int pos);
  void ScrollToPixelV(int y) { ScrollToV(y / vUnit_, false); }
  void ScrollToPixelVRedraw(int y) { ScrollToV(y / vUnit_, true); }
  // Both positions 0 (the view is not moved).
  void ResetScrollPos();

  // --- Properties ---
  bool Tracking() const { return tracking_; }
  void SetTracking(bool value) { tracking_ = value; }
  bool VScrollVisible() const { return vScrollVisible_; }
  void SetVScrollVisible(bool value);
  bool HScrollVisible() const { return hScrollVisible_; }
  void SetHScrollVisible(bool value);
  plat::TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(plat::TBorderStyle value);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool value);
  TRDBiDiMode BiDiMode() const { return biDiMode_; }
  virtual void SetBiDiMode(TRDBiDiMode value);
  int WheelStep() const { return wheelStep_; }
  void SetWheelStep(int value) { wheelStep_ = value; }
  TRDPaletteAction DoInPaletteMode() const { return doInPaletteMode_; }
  void SetDoInPaletteMode(TRDPaletteAction value);
  bool UseXPThemes() const { return useXPThemes_; }
  void SetUseXPThemes(bool value);

  // --- Palette ---
  // The palette record the control answers (null without a palette).
  const TRDLogPalette* GetRDLogPalette() const { return palette_.get(); }
  // Frees the palette when it is not wanted (DoInPaletteMode rdpaDoNothing)
  // or the screen is not palette-based; otherwise builds it once from
  // DefaultPaletteRecord().
  virtual void UpdatePalette();

  // --- Themes ---
  // Opens the "Edit" theme when UseXPThemes is on and themes are there.
  virtual void OpenTheme();
  virtual void CloseTheme();
  bool ThemeOpen() const { return theme_ != nullptr; }

  // --- Events ---
  plat::TNotifyEvent OnVScrolled;
  plat::TNotifyEvent OnHScrolled;
  virtual void DoVScrolled();
  virtual void DoHScrolled();

  // --- In-place editor ---
  // Makes editor (a scroller inside Viewport()) the in-place editor with the
  // data that hosts it; a different current editor is released and freed.
  void SetInplaceEditor(TRDScroller* editor, IRDInplaceEditorData* data);
  // Stores editor (null also forgets the data).
  void AssignInplaceEditor(TRDScroller* editor);
  // When editor is the current one or this control: unless this control is
  // being destroyed the editor drops its selection; editor and data are
  // forgotten and the data is told that editing ended.
  void ReleaseInplaceEditor(TRDScroller* editor);
  // Releases the current editor and frees its control (deferred to the
  // event loop, so an editor may ask for it from its own handlers).
  void DestroyInplaceEditor();
  TRDScroller* GetInplaceEditor() const { return inplaceEditor_; }
  QWidget* GetInplaceEditorControl() const;
  // This control or an in-place editor nested in it has the focus.
  bool FocusedChain() const;
  // Takes the focus when the control can.
  void SetFocusSafe();

  // --- Child controls ---
  // The document top of a child control (its Top when none was set).
  static int ControlDocTop(const QWidget* control);
  static void SetControlDocTop(QWidget* control, int top);
  // Top := the document top clamped to -10000..10000.
  static void RestoreControlTop(QWidget* control);
  // A control of the document was placed in the client area: it follows
  // this control in the window's tab order, so that the controls of the
  // document stand together right after it.
  virtual void ChildControlAdded(QWidget* control);

  // WM_VSCROLL and WM_HSCROLL (request in the low word, 16-bit thumb
  // position in the high word).
  void HandleMessage(plat::TMessage& message) override;

 protected:
  // --- Window hooks ---
  // The window style: clears the keep-visible flag (a subclass may set it).
  virtual void CreateParams();
  // Window creation and destruction (see the file comment).
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // The unit the window starts with (10).
  virtual int DefaultVerticalScrollUnit() const { return 10; }
  // Window creation: positions reset (ResetScrollPos), scroll bars from the
  // client size (UpdateScrollBarsFromClient).
  virtual void ResetScrollPosOnCreate();
  virtual void UpdateScrollBarsOnCreate();

  // --- Palette hooks ---
  // The 6 x 6 x 6 colour cube (components 0, 51, ..., 255; red fastest,
  // then green, then blue).
  virtual TRDLogPalette DefaultPaletteRecord() const;
  // Whether the screen shows colours through a palette (8 bits or fewer).
  virtual bool ScreenIsPaletteBased() const;

  // --- Drag and drop hooks (the control as a drop target; the base accepts
  // nothing) ---
  // Whether (x, y) is a drop position.
  virtual bool OleDragEnter(int x, int y) { return false; }
  virtual bool OleDragOver(int x, int y) { return false; }
  virtual void OleDragLeave() {}
  // Performs a drop; answers the effect (DROPEFFECT_*).
  virtual int OleDrop(const QMimeData* data, bool move, int x, int y) { return DROPEFFECT_NONE; }
  // Whether the control accepts dropped data of a format (MIME type).
  virtual bool OleCanAcceptFormat(const QString& mimeType) const { return false; }
  // Whether the data being dragged comes from this control.
  virtual bool OleDragDropOwner() const { return false; }

  // The in-place editor's own document drops its selection (when released).
  virtual void InplaceDeselect() {}

  // Scroll-by-keys flag (on; the editor moves its caret instead), the line
  // multiplier (1), the keep-visible flag and the background-visible flag
  // (when set, scrolling repaints instead of moving pixels).
  bool ScrollByKeys() const { return scrollByKeys_; }
  void SetScrollByKeys(bool value) { scrollByKeys_ = value; }
  int LineMultiplier() const { return lineMultiplier_; }
  void SetLineMultiplier(int value) { lineMultiplier_ = value; }
  bool KeepVScrollBar() const { return keepVScrollBar_; }
  void SetKeepVScrollBar(bool value) { keepVScrollBar_ = value; }
  bool BackgroundVisible() const { return backgroundVisible_; }
  void SetBackgroundVisible(bool value) { backgroundVisible_ = value; }
  // Subclass destructors call this first, so that hooks see Destroying().
  void MarkDestroying() { destroying_ = true; }

  // The client area changed size (the control was resized, a scroll bar
  // appeared or vanished): the layout follows, then OnResize.
  void Resized() override;
  // Page Up / Down, Home, End and the arrows scroll (when ScrollByKeys).
  void KeyDown(uint16_t& key, plat::TShiftState shift) override;
  // The focus goes on to an open in-place editor.
  void FocusGained() override;

  // Qt plumbing: the frame, the wheel, window creation on show, theme
  // changes.
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  friend class TRDScrollerInternalIfcObject;
  class TClientArea;
  class TBar;

  // What the window system keeps for one scroll bar.
  struct TScrollInfo {
    int Min = 0;
    int Max = 0;
    int Page = 0;
    int Pos = 0;
  };

  int EdgeWidth() const;
  // Outer-coordinate rectangles of the client area and the bars for the
  // current frame and bar states.
  QRect ClientRectInWindow() const;
  QRect VBarRect() const;
  QRect HBarRect() const;
  // Places the viewport and the bars; answers whether the client size
  // changed since the last layout.
  bool ApplyLayout();
  // Shows / hides a bar; the layout follows at once and Resized() reports
  // a changed client size.
  void SetBarState(bool vertical, bool shown, bool enabled);
  // The window system's scroll bar functions over our bars.
  void SetScrollInfo(bool vertical, const TScrollInfo& info, bool disableNoScroll);
  void SetScrollPos(bool vertical, int pos);
  int GetScrollPos(bool vertical) const { return (vertical ? vInfo_ : hInfo_).Pos; }
  void PushToBar(bool vertical);
  void FrameChanged();
  // A new position: with the bar shown, given to the bar and read back
  // (its clamping applies); else clamped to max - page + 1 and 0.
  int SettlePosition(bool vertical, int pos);
  // Scroll requests and what the bars, keys and wheel make of them. The
  // position a request asks for (none: ignored) from the current one, the
  // line and page steps and the far end.
  std::optional<int> RequestedPosition(uint16_t code, int pos, int current, int line, int page, int end) const;
  void WMVScroll(uint16_t code, int pos);
  void WMHScroll(uint16_t code, int pos);
  void BarAction(bool vertical, int action);
  void BarSliderMoved(bool vertical, int pos);
  void BarSliderReleased(bool vertical);
  void BarValueChanged(bool vertical, int value);
  // A thumb position request, the bar then set to the view's position.
  void ScrollToThumb(bool vertical, int pos);
  // WM_VSCROLL / WM_HSCROLL to the control itself.
  void SendScroll(bool vertical, uint16_t code, int pos);
  // A wheel turn over the control, its client area or a bar: whole
  // notches scroll; unhandled (WheelStep 0) it goes on to the parent.
  void Wheel(QWheelEvent* event);
  // Moves the client pixels (and repaints what they uncover at once), or
  // repaints the client area when the background is visible; moves the
  // child controls.
  void ScrollClient(int dx, int dy);
  void MoveChildControls(int dx, int dy);
  void PaintFrame(QPainter& painter);
  void PaintClient(QWidget* area, const QRegion& region);
  void ForwardMouse(QMouseEvent* event);

  TClientArea* client_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  bool vShown_ = false;
  bool hShown_ = false;
  TScrollInfo vInfo_;
  TScrollInfo hInfo_;
  QSize lastClientSize_{-1, -1};
  int settingBar_ = 0;

  bool handleAllocated_ = false;
  bool destroying_ = false;
  int vUnit_ = 1;
  int hPos_ = 0;
  int vPos_ = 0;
  int xSize_ = 0;
  int hMax_ = 0;
  int hPage_ = 0;
  int ySize_ = 0;
  int vMax_ = 0;
  int vPage_ = 0;
  int lineMultiplier_ = 1;
  bool scrollByKeys_ = true;
  bool tracking_ = true;
  bool vScrollVisible_ = true;
  bool hScrollVisible_ = true;
  plat::TBorderStyle borderStyle_ = plat::bsNone;
  int borderWidth_ = 0;
  bool ctl3D_ = true;
  TRDBiDiMode biDiMode_ = rdbdUnspecified;
  int wheelStep_ = 2;
  plat::TWheelNotches wheelNotches_;
  TRDPaletteAction doInPaletteMode_ = rdpaCreateCopies;
  bool useXPThemes_ = true;
  std::unique_ptr<plat::TThemeData> theme_;
  std::unique_ptr<TRDLogPalette> palette_;
  bool backgroundVisible_ = false;
  bool keepVScrollBar_ = false;
  bool inUpdateScrollBars_ = false;
  QPointer<TRDScroller> inplaceEditor_;
  IRDInplaceEditorData* inplaceData_ = nullptr;
  QPointer<TRDScroller> inplaceOwner_;
};

// The base of the drop target and drop source objects of a control: bound
// to one control, it forwards the drag-and-drop calls to the control's
// hooks (neutral answers once the control is gone). Shared by the system's
// drag loop and the control, it lives as long as either holds it.
class TRDScrollerInternalIfcObject {
 public:
  explicit TRDScrollerInternalIfcObject(TRDScroller* control);
  virtual ~TRDScrollerInternalIfcObject();
  TRDScrollerInternalIfcObject(const TRDScrollerInternalIfcObject&) = delete;
  TRDScrollerInternalIfcObject& operator=(const TRDScrollerInternalIfcObject&) = delete;

  TRDScroller* Control() const { return control_; }

 protected:
  bool DragEnter(int x, int y);
  bool DragOver(int x, int y);
  void DragLeave();
  int Drop(const QMimeData* data, bool move, int x, int y);
  bool CanAcceptFormat(const QString& mimeType) const;
  bool DragDropOwner() const;

 private:
  QPointer<TRDScroller> control_;
};

}  // namespace richdoc
