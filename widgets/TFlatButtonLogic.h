// Display-free behaviour of the flat button (TFlatButtonUnit): its states,
// group rules, press/release/key handling and hover steps, and the glyph
// image choice. The window class forwards its events here and supplies the
// side effects (repaint, group notice, click, focus, pointer query) through
// TFlatButtonCore::Host, so that tests can drive the rules without a display.
#pragma once

namespace widgets {

enum TTransparentMode { tmAlways, tmNotFocused, tmNone };

// up (start), disabled, down (pressed, not yet released), exclusive (a
// group button held down).
enum TFlatButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

// NumGlyphs that a newly set glyph of this size gives: width div height when
// the width is a multiple of the height (1 when that exceeds 4); the current
// value when the glyph is empty or not a strip of square images.
int NumGlyphsForGlyph(int glyphWidth, int glyphHeight, int currentNumGlyphs);

// Which image of a glyph strip a state shows, counted from 0 at the left, and
// whether it is drawn greyed.
struct TGlyphChoice {
  int Index = 0;
  bool Grayed = false;
};
TGlyphChoice ChooseGlyphImage(int numGlyphs, TFlatButtonState state);

class TFlatButtonCore {
 public:
  // Side effects that only the window can perform.
  class Host {
   public:
    virtual ~Host() = default;
    virtual void Repaint() = 0;
    // Sends the button-pressed notice (group index, this button) to every
    // control of the parent; called only when GroupIndex is not 0.
    virtual void TellGroup() = 0;
    virtual void Click() = 0;
    virtual void DblClick() = 0;
    virtual void TakeFocus() = 0;
    // True when the control under the pointer is this button.
    virtual bool PointerOverMe() = 0;
    // Ends the shared hover timer's watch of this button (when it is the
    // watched one).
    virtual void StopWatching() = 0;
  };

  explicit TFlatButtonCore(Host& host) : host_(host) {}

  TFlatButtonState State() const { return state_; }
  bool Hovered() const { return hovered_; }
  bool Pressing() const { return pressing_; }
  bool Enabled() const { return enabled_; }
  bool Down() const { return down_; }
  int GroupIndex() const { return groupIndex_; }
  bool AllowAllUp() const { return allowAllUp_; }

  void SetDown(bool value);
  void SetGroupIndex(int value);
  void SetAllowAllUp(bool value);
  // The button-pressed notice of another button of the parent.
  void GroupNotice(const TFlatButtonCore& sender);

  // Enables or disables; the window calls Recheck afterwards.
  void SetEnabled(bool value);

  // Pointer coordinates are client coordinates; width and height the
  // client size.
  void LeftButtonDown();
  void MouseMoveWhilePressing(int x, int y, int width, int height);
  void LeftButtonUp(int x, int y, int width, int height);
  void DoubleClick();
  void SpaceDown();
  void SpaceUp();
  // The caption's accelerator character; true when consumed.
  bool Accelerator();
  void FocusGained();
  // Also ends a press (without a click): its release will not come.
  void FocusLost();

  // Hover steps of the shared timer scheme.
  void MouseEnteredStep();
  void MouseLeftStep();
  // Hover decided afresh from the pointer, then a repaint (after a release
  // and after enabling or disabling).
  void Recheck();

  // State fix-up done at the start of each paint.
  void FixUpBeforePaint();

  // The press-tracking rule: inside when 0 <= x < width and 0 <= y <= height.
  static bool InsideForPress(int x, int y, int width, int height);

 private:
  Host& host_;
  TFlatButtonState state_ = bsUp;
  bool hovered_ = false;
  bool pressing_ = false;
  bool enabled_ = true;
  bool down_ = false;
  int groupIndex_ = 0;
  bool allowAllUp_ = false;
};

}  // namespace widgets
