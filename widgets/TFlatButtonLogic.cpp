/*
 * Display-free state machine of the flat button. TFlatButtonCore keeps the enabled, hovered,
 * pressing and down flags and the drawn state, and calls its host to repaint, click, take focus,
 * stop watching the mouse or tell its group. Mouse, space, accelerator and focus input arrive as
 * separate calls. In a group with the same nonzero GroupIndex, GroupNotice releases a down member
 * when another member goes down. The free functions work out the glyph count and which glyph image
 * each state draws.
 */
#include "widgets/TFlatButtonLogic.h"

namespace widgets {

// The glyphs form a strip of squares, so a width that is a whole multiple of the height gives the
// count; for example, 64x16 gives 4. More than 4 falls back to 1, and zero sizes or a width that
// is not a multiple keep the current count.
int NumGlyphsForGlyph(int glyphWidth, int glyphHeight, int currentNumGlyphs) {
  if (glyphWidth <= 0 || glyphHeight <= 0) return currentNumGlyphs;
  if (glyphWidth % glyphHeight != 0) return currentNumGlyphs;
  int n = glyphWidth / glyphHeight;
  return n > 4 ? 1 : n;
}

// Index picks the image in the strip, and with a single image a disabled button draws it grayed
// instead. For example, with 3 images up draws 0, disabled 1, down 2 and exclusive 2; with 2
// images, down and exclusive fall back to 0.
TGlyphChoice ChooseGlyphImage(int numGlyphs, TFlatButtonState state) {
  TGlyphChoice c;
  switch (state) {
    case bsUp:
      c.Index = 0;
      break;
    case bsDisabled:
      if (numGlyphs <= 1)
        c.Grayed = true;
      else
        c.Index = 1;
      break;
    case bsDown:
      c.Index = numGlyphs >= 3 ? 2 : 0;
      break;
    case bsExclusive:
      c.Index = numGlyphs >= 4 ? 3 : (numGlyphs == 3 ? 2 : 0);
      break;
  }
  return c;
}

bool TFlatButtonCore::InsideForPress(int x, int y, int width, int height) {
  return x >= 0 && x < width && y >= 0 && y <= height;
}

void TFlatButtonCore::SetDown(bool value) {
  // Outside a group a button can never be down. Releasing is refused without AllowAllUp, so the
  // last down button of a group stays down, and going down tells the group.
  if (groupIndex_ == 0) value = false;
  if (value == down_) return;
  if (down_ && !allowAllUp_) return;
  down_ = value;
  if (value) {
    if (state_ == bsUp) host_.Repaint();
    state_ = bsExclusive;
    if (groupIndex_ != 0) host_.TellGroup();
  } else {
    state_ = bsUp;
    host_.Repaint();
  }
}

void TFlatButtonCore::SetGroupIndex(int value) {
  if (value == groupIndex_) return;
  groupIndex_ = value;
  if (groupIndex_ != 0) host_.TellGroup();
}

void TFlatButtonCore::SetAllowAllUp(bool value) {
  if (value == allowAllUp_) return;
  allowAllUp_ = value;
  if (groupIndex_ != 0) host_.TellGroup();
}

void TFlatButtonCore::GroupNotice(const TFlatButtonCore& sender) {
  // A notice from the button itself, from another group or from group 0 is ignored. The sender's
  // AllowAllUp is copied, so every member that gets a notice shares it.
  if (&sender == this || sender.groupIndex_ != groupIndex_ || groupIndex_ == 0) return;
  if (sender.down_ && down_) {
    down_ = false;
    state_ = bsUp;
    host_.Repaint();
  }
  allowAllUp_ = sender.allowAllUp_;
}

void TFlatButtonCore::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  // Disabling drops hover and any press in progress and stops mouse watching. Recheck does nothing
  // while disabled, hence the explicit repaint.
  if (!value) {
    hovered_ = false;
    state_ = bsDisabled;
    pressing_ = false;
    host_.StopWatching();
  }
  Recheck();
  if (!enabled_) host_.Repaint();
}

void TFlatButtonCore::LeftButtonDown() {
  if (!enabled_) return;
  // A button that is already down keeps its exclusive look, but the press is still recorded.
  if (!down_) {
    state_ = bsDown;
    host_.Repaint();
  }
  pressing_ = true;
  host_.TakeFocus();
}

void TFlatButtonCore::MouseMoveWhilePressing(int x, int y, int width, int height) {
  if (!pressing_) return;
  TFlatButtonState newState;
  if (down_)
    newState = bsExclusive;
  else
    newState = InsideForPress(x, y, width, height) ? bsDown : bsUp;
  if (newState != state_) {
    state_ = newState;
    host_.Repaint();
  }
}

void TFlatButtonCore::LeftButtonUp(int x, int y, int width, int height) {
  if (!pressing_) return;
  pressing_ = false;
  bool inside = InsideForPress(x, y, width, height);
  // An ungrouped button returns to up and repaints only when released inside. A grouped one
  // toggles through SetDown when released inside.
  if (groupIndex_ == 0) {
    state_ = bsUp;
    hovered_ = false;
    if (inside) host_.Repaint();
  } else if (inside) {
    SetDown(!down_);
    if (down_) host_.Repaint();
  } else {
    // A press that was never released over the button leaves it as it was.
    state_ = down_ ? bsExclusive : bsUp;
    host_.Repaint();
  }
  // Only a release inside clicks; a release outside is handled as the mouse leaving. Recheck then
  // reads the hover from the pointer's actual position.
  if (inside)
    host_.Click();
  else
    MouseLeftStep();
  Recheck();
}

void TFlatButtonCore::DoubleClick() {
  if (down_) host_.DblClick();
}

void TFlatButtonCore::SpaceDown() {
  if (!enabled_) return;
  // A grouped button goes down here. SpaceUp releases it only when AllowAllUp lets SetDown do so.
  if (groupIndex_ != 0)
    SetDown(true);
  else
    state_ = bsDown;
  host_.Repaint();
}

void TFlatButtonCore::SpaceUp() {
  if (!enabled_) return;
  if (groupIndex_ != 0)
    SetDown(false);
  else
    state_ = bsUp;
  host_.Click();
  host_.Repaint();
}

bool TFlatButtonCore::Accelerator() {
  // Answers false and does nothing while disabled.
  if (!enabled_) return false;
  if (groupIndex_ != 0) SetDown(true);
  host_.Click();
  return true;
}

void TFlatButtonCore::FocusGained() {
  if (!enabled_) return;
  hovered_ = true;
  host_.Repaint();
}

void TFlatButtonCore::FocusLost() {
  // A press that loses the focus gets no release: a window that opened
  // meanwhile (a message box shown when the press moved the focus) took the
  // mouse. The press ends as one released away from the button, without a
  // click.
  if (pressing_) LeftButtonUp(-1, -1, 0, 0);
  MouseLeftStep();
}

void TFlatButtonCore::MouseEnteredStep() {
  if (enabled_ && !hovered_) {
    hovered_ = true;
    host_.Repaint();
  }
}

void TFlatButtonCore::MouseLeftStep() {
  if (enabled_ && hovered_ && !pressing_) {
    hovered_ = false;
    host_.StopWatching();
    host_.Repaint();
  }
}

void TFlatButtonCore::Recheck() {
  if (!enabled_) return;
  // Hover is read from where the pointer is rather than tracked.
  hovered_ = host_.PointerOverMe();
  host_.Repaint();
}

// Matches the drawn state to Enabled before painting. A re-enabled button still marked disabled
// becomes exclusive if it is down in a group, and up otherwise.
void TFlatButtonCore::FixUpBeforePaint() {
  if (enabled_) {
    if (state_ == bsDisabled) state_ = (down_ && groupIndex_ != 0) ? bsExclusive : bsUp;
  } else {
    state_ = bsDisabled;
    pressing_ = false;
  }
}

}  // namespace widgets
