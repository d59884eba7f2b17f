/*
 * Tracks one resizable draw item's box and lets the user resize it by dragging one of eight
 * handles. The constructor snapshots the draw item's position and size, and StandsOn checks that
 * snapshot against the current draw lines. The handle methods place, draw and hit-test the
 * handles. StartDrag, DragTo and FinishDrag (or CancelDrag) form one drag. During the drag, frame_
 * holds the proposed box relative to the item's top-left, and the drag's result is left in
 * NewWidth and NewHeight.
 */
#include "richdoc/edit/editing/RDResize.h"

#include <cstdlib>

#include "platform/core/MathUtil.h"

namespace richdoc {

namespace {

// Which way the drawing offset moves each handle's point into the box.
constexpr plat::TPoint kInward[TRDItemResizer::kHandleCount] = {
    {1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};

}  // namespace

// The geometry is copied here, so the box does not follow later layout; StandsOn compares these
// copies to detect that the layout moved on.
TRDItemResizer::TRDItemResizer(const TRDDrawLineInfo& drawItem, int drawItemNo, TCustomRDItemInfo* item)
    : drawItem_(&drawItem),
      drawItemNo_(drawItemNo),
      itemNo_(drawItem.ItemNo),
      item_(item),
      left_(drawItem.Left),
      top_(drawItem.Top),
      width_(drawItem.Width),
      height_(drawItem.Height) {
  // Until a drag finishes uncancelled, the new size is the present size.
  NewWidth = width_;
  NewHeight = height_;
  handlesOutside_ = item && item->GetBoolValue(rdbpResizeHandlesOutside);
  frame_ = plat::TRect{0, 0, width_, height_};
}

bool TRDItemResizer::StandsOn(const TRDDrawLines& lines) const {
  // An index outside the lines, another draw item object, or any changed coordinate means the
  // resizer no longer describes what is on screen.
  if (drawItemNo_ < 0 || drawItemNo_ >= lines.Count()) return false;
  const TRDDrawLineInfo* line = lines[drawItemNo_];
  return line == drawItem_ && line->ItemNo == itemNo_ && line->Left == left_ && line->Top == top_ &&
         line->Width == width_ && line->Height == height_;
}

// ---------------------------------------------------------------------------
// Handles

plat::TPoint TRDItemResizer::HandlePoint(int handle) const {
  // Handles 0-3 are the corners clockwise from top-left, and 4-7 are the edge midpoints clockwise
  // from the top; kInward, HandleCursor and MovedEdges use the same numbering.
  const int w = width_, h = height_;
  switch (handle) {
    case 0: return {0, 0};
    case 1: return {w, 0};
    case 2: return {w, h};
    case 3: return {0, h};
    case 4: return {w / 2, 0};
    case 5: return {w, h / 2};
    case 6: return {w / 2, h};
    default: return {0, h / 2};
  }
}

plat::TPoint TRDItemResizer::DrawnHandlePoint(int handle) const {
  // For a box narrower or lower than kSmallItemSize, or when the item asks for it, the handles are
  // drawn outside the box so they do not cover it; a negative offset turns kInward outward.
  const bool outside = handlesOutside_ || width_ < kSmallItemSize || height_ < kSmallItemSize;
  const int sign = outside ? -kHandleRadius : kHandleRadius;
  const plat::TPoint p = HandlePoint(handle);
  return {p.X + kInward[handle].X * sign, p.Y + kInward[handle].Y * sign};
}

void TRDItemResizer::DrawHandles(plat::TCanvas& canvas, int hScroll, int vScroll) const {
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(clBlack);
  canvas.Pen().SetStyle(plat::psSolid);
  canvas.Brush().SetStyle(plat::bsClear);
  for (int handle = 0; handle < kHandleCount; ++handle) {
    const plat::TPoint p = DrawnHandlePoint(handle);
    // Document coordinates become client coordinates by subtracting the scroll.
    const int x = left_ + p.X - hScroll, y = top_ + p.Y - vScroll;
    canvas.Pen().SetMode(plat::pmCopy);
    canvas.Rectangle(x - 3, y - 3, x + 3, y + 3);
    // The two inner squares invert the pixels inside the black outline, so a handle shows on any
    // background.
    canvas.Pen().SetMode(plat::pmNot);
    canvas.Rectangle(x - 2, y - 2, x + 2, y + 2);
    canvas.Rectangle(x - 1, y - 1, x + 1, y + 1);
  }
  // The pen mode is restored for the drawing that follows.
  canvas.Pen().SetMode(plat::pmCopy);
}

bool TRDItemResizer::HandleAtPoint(int x, int y, int vScroll, int hScroll, int& handle) const {
  const int docX = x + hScroll, docY = y + vScroll;
  for (int h = 0; h < kHandleCount; ++h) {
    const plat::TPoint p = DrawnHandlePoint(h);
    // A square hit area of kHandleRadius around the drawn point; where areas overlap, the lowest
    // handle number wins.
    if (std::abs(left_ + p.X - docX) <= kHandleRadius && std::abs(top_ + p.Y - docY) <= kHandleRadius) {
      handle = h;
      return true;
    }
  }
  return false;
}

plat::TCursor TRDItemResizer::HandleCursor(int handle) {
  switch (handle) {
    case 0:
    case 2: return plat::crSizeNWSE;
    case 1:
    case 3: return plat::crSizeNESW;
    case 4:
    case 6: return plat::crSizeNS;
    default: return plat::crSizeWE;
  }
}

// ---------------------------------------------------------------------------
// Dragging

bool TRDItemResizer::StartDrag(int x, int y, int vScroll, int hScroll) {
  int handle = 0;
  if (!HandleAtPoint(x, y, vScroll, hScroll, handle)) return false;
  dragging_ = true;
  cancelled_ = false;
  handle_ = handle;
  const plat::TPoint p = HandlePoint(handle);
  // The grab offset is the pointer's distance from the handle's true point (not the drawn one), so
  // the edge does not jump on the first move; e.g. pointer 3 px right of the right edge gives
  // grabX_ 3.
  grabX_ = x + hScroll - left_ - p.X;
  grabY_ = y + vScroll - top_ - p.Y;
  frame_ = plat::TRect{0, 0, width_, height_};
  return true;
}

TRDItemResizer::TEdges TRDItemResizer::MovedEdges(int handle) {
  switch (handle) {
    // The flags are left, top, right, bottom: the edges the handle drags.
    case 0: return {true, true, false, false};
    case 1: return {false, true, true, false};
    case 2: return {false, false, true, true};
    case 3: return {true, false, false, true};
    case 4: return {false, true, false, false};
    case 5: return {false, false, true, false};
    case 6: return {false, false, false, true};
    default: return {true, false, false, false};
  }
}

void TRDItemResizer::KeepMinimum(int& low, int& high, bool lowMoved, bool highMoved) {
  // Edges still at least 2 px apart are kept; otherwise the dragged edge is pushed back to
  // kMinFrameSize from the fixed edge.
  if (low < high - 1) return;
  if (lowMoved) low = high - kMinFrameSize;
  if (highMoved) high = low + kMinFrameSize;
}

void TRDItemResizer::MirrorEdges(int& low, int& high, int size, bool lowMoved, bool highMoved) {
  if (lowMoved) {
    // With Ctrl the opposite edge mirrors the dragged one about the box centre: size 100, left
    // dragged to 30 gives right 70.
    high = size - low;
    // Past the centre the mirrored edge would cross the moved one.
    if (low > high - kMinFrameSize) {
      low = (size - kMinFrameSize) / 2;
      high = size - low;
    }
  } else if (highMoved) {
    low = size - high;
    if (low > high - kMinFrameSize) {
      low = (size - kMinFrameSize) / 2;
      high = size - low;
    }
  }
}

void TRDItemResizer::SetExtent(int& low, int& high, int newSize, bool ctrl, bool lowMoved) {
  if (ctrl) {
    // With Ctrl both edges share the change, keeping the frame's centre: 10..90 set to 100 gives
    // 0..100; otherwise only the dragged side moves.
    const int half = (newSize - (high - low)) / 2;
    low -= half;
    high = low + newSize;
  } else if (lowMoved) {
    low = high - newSize;
  } else {
    high = low + newSize;
  }
}

void TRDItemResizer::KeepProportions(const TEdges& moved, plat::TShiftState shift) {
  const bool corner = IsCornerHandle(handle_);
  // Corner handles always keep proportions; edge handles keep them only with Shift.
  if (!corner && !(shift & plat::ssShift)) return;
  // The content's size: the box less the spacing on both sides.
  const int spacingX = item_ ? item_->SpacingWidth() : 0;
  const int spacingY = item_ ? item_->SpacingHeight() : 0;
  const int contentW = width_ - 2 * spacingX, contentH = height_ - 2 * spacingY;
  // A box with no content left after spacing has no ratio, so proportions are not enforced.
  if (contentW < 1 || contentH < 1) return;
  const double rx = static_cast<double>(frame_.Width()) / contentW;
  const double ry = static_cast<double>(frame_.Height()) / contentH;
  const bool ctrl = (shift & plat::ssCtrl) != 0;
  // A corner follows the larger ratio; an edge handle makes the other
  // direction follow the one it drags.
  const bool heightFollows = corner ? rx > ry : (moved.Left || moved.Right);
  // Example: box 120x70, spacing 10 (content 100x50), frame 150x60 at a corner: rx 1.5 > ry 0.6,
  // so the height becomes round(1.5*50) = 75.
  if (heightFollows)
    SetExtent(frame_.Top, frame_.Bottom, plat::RoundToInt(rx * contentH), ctrl, moved.Top);
  else
    SetExtent(frame_.Left, frame_.Right, plat::RoundToInt(ry * contentW), ctrl, moved.Left);
}

void TRDItemResizer::DragTo(plat::TShiftState shift, int x, int y, int vScroll, int hScroll) {
  if (!dragging_) return;
  // The frame restarts from the original box on every move, so it depends only on the current
  // pointer.
  frame_ = plat::TRect{0, 0, width_, height_};
  const int px = x + hScroll - grabX_ - left_, py = y + vScroll - grabY_ - top_;
  const TEdges moved = MovedEdges(handle_);
  if (moved.Left) frame_.Left = px;
  if (moved.Right) frame_.Right = px;
  if (moved.Top) frame_.Top = py;
  if (moved.Bottom) frame_.Bottom = py;
  KeepMinimum(frame_.Left, frame_.Right, moved.Left, moved.Right);
  KeepMinimum(frame_.Top, frame_.Bottom, moved.Top, moved.Bottom);
  if (shift & plat::ssCtrl) {
    MirrorEdges(frame_.Left, frame_.Right, width_, moved.Left, moved.Right);
    MirrorEdges(frame_.Top, frame_.Bottom, height_, moved.Top, moved.Bottom);
  }
  KeepProportions(moved, shift);
}

plat::TRect TRDItemResizer::DragFrameRect(int hScroll, int vScroll) const {
  return plat::TRect{left_ + frame_.Left - hScroll, top_ + frame_.Top - vScroll, left_ + frame_.Right - hScroll,
                     top_ + frame_.Bottom - vScroll};
}

void TRDItemResizer::DrawDragFrame(plat::TCanvas& canvas, int hScroll, int vScroll) const {
  canvas.Pen().SetMode(plat::pmNot);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(plat::psDot);
  canvas.Brush().SetStyle(plat::bsClear);
  canvas.Rectangle(DragFrameRect(hScroll, vScroll));
  // Drawn in NOT mode, the same frame drawn a second time restores the pixels, which is how it is
  // erased.
  canvas.Pen().SetMode(plat::pmCopy);
}

void TRDItemResizer::FinishDrag() {
  // After CancelDrag, NewWidth and NewHeight keep their earlier values; StartDrag clears the
  // cancel flag.
  if (!cancelled_) {
    NewWidth = frame_.Width();
    NewHeight = frame_.Height();
  }
  dragging_ = false;
}

void TRDItemResizer::CancelDrag() {
  dragging_ = false;
  cancelled_ = true;
}

}  // namespace richdoc
