// TRDItemResizer: the eight square handles on the border of the one
// resizable picture or control that the editor's selection is made of, and
// the drag of one of them. The editing data makes a resizer for the item's
// first draw item, sends the mouse to it first, draws its handles over the
// document and its dotted frame while a handle is dragged, and resizes the
// item with the frame's size when the button is released.
//
// Handles, numbered 0 to 7, stand at these points of the draw item's box
// (w and h its width and height when the resizer was made; halves
// truncated): 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left,
// 4 top middle, 5 right middle, 6 bottom middle, 7 left middle. They are
// drawn 3 pixels inside the box, or 3 pixels outside it for an item
// narrower or lower than 12 pixels and for items that ask for it (controls).
//
// The frame of a drag is kept relative to the box's top-left corner. A
// corner handle keeps the item's proportions, an edge handle only while
// Shift is held; Ctrl grows or shrinks the item equally on both sides. The
// frame never gets narrower or lower than 2 pixels.
//
// The resizer keeps a copy of its draw item's box: it never reads the draw
// item after it was made, so a layout that replaced the draw item cannot
// leave it reading freed memory. StandsOn tells whether the layout still
// holds that same draw item with that box.
#pragma once

#include <cstdint>

#include "platform/draw/Canvas.h"
#include "platform/draw/Cursors.h"
#include "platform/draw/MouseInput.h"
#include "richdoc/core/items/RDItem.h"
#include "richdoc/core/layout/RDDrawLines.h"

namespace richdoc {

class TRDItemResizer {
 public:
  static constexpr int kHandleCount = 8;
  // Half the side of a handle, and how far a handle is drawn inside (or
  // outside) the box.
  static constexpr int kHandleRadius = 3;
  // Items narrower or lower than this get their handles outside.
  static constexpr int kSmallItemSize = 12;
  // The least width and height of the frame.
  static constexpr int kMinFrameSize = 2;

  // Takes the box and the numbers from the draw item; the handles stand
  // outside when item answers its query rdbpResizeHandlesOutside.
  TRDItemResizer(const TRDDrawLineInfo& drawItem, int drawItemNo, TCustomRDItemInfo* item);

  // The size the item is to take (the box's size until a drag ends, then
  // the frame's).
  int NewWidth = 0;
  int NewHeight = 0;

  int DrawItemNo() const { return drawItemNo_; }
  int ItemNo() const { return itemNo_; }
  TCustomRDItemInfo* Item() const { return item_; }
  // The draw item's box when the resizer was made (document coordinates).
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HandlesOutside() const { return handlesOutside_; }
  bool Dragging() const { return dragging_; }
  bool Cancelled() const { return cancelled_; }
  int DraggedHandle() const { return handle_; }
  // The frame of the drag, relative to the box's top-left corner.
  const plat::TRect& Frame() const { return frame_; }

  // Whether draw item DrawItemNo() of lines is still the draw item the
  // resizer was made for, with the same item and box.
  bool StandsOn(const TRDDrawLines& lines) const;

  // The point of a handle in the box, and the point where it is drawn (the
  // offset 3 pixels inside or outside applied), relative to the box.
  plat::TPoint HandlePoint(int handle) const;
  plat::TPoint DrawnHandlePoint(int handle) const;

  // Draws the eight handles (client coordinates: the box less the scroll
  // position): a black square of 6 pixels, and inside it two inverted
  // squares. The pen is solid black, the brush clear; the pen mode is copy
  // again afterwards.
  void DrawHandles(plat::TCanvas& canvas, int hScroll, int vScroll) const;
  // The first handle (0 to 7) whose drawn point lies within 3 pixels of
  // the client point (x, y) in both directions.
  bool HandleAtPoint(int x, int y, int vScroll, int hScroll, int& handle) const;
  // The cursor over a handle: 0 and 2 north-west/south-east, 1 and 3
  // north-east/south-west, 4 and 6 north-south, 5 and 7 west-east.
  static plat::TCursor HandleCursor(int handle);

  // A press at the client point (x, y): on a handle the drag starts with
  // the frame on the whole box; false elsewhere.
  bool StartDrag(int x, int y, int vScroll, int hScroll);
  // The pointer moved to the client point (x, y) while dragging: the frame
  // follows the dragged handle (see the header comment).
  void DragTo(plat::TShiftState shift, int x, int y, int vScroll, int hScroll);
  // The frame's rectangle in client coordinates.
  plat::TRect DragFrameRect(int hScroll, int vScroll) const;
  // Draws the frame dotted with an inverting pen (drawing it twice restores
  // what lay below); the pen mode is copy again afterwards.
  void DrawDragFrame(plat::TCanvas& canvas, int hScroll, int vScroll) const;
  // Ends the drag: unless it was cancelled the frame's size becomes the new
  // size.
  void FinishDrag();
  // Esc: the drag ends, marked cancelled.
  void CancelDrag();

 private:
  // The edges a handle moves.
  struct TEdges {
    bool Left = false;
    bool Top = false;
    bool Right = false;
    bool Bottom = false;
  };
  static TEdges MovedEdges(int handle);
  static bool IsCornerHandle(int handle) { return handle < 4; }

  // Keeps two edges at least kMinFrameSize apart: the moved one gives way.
  static void KeepMinimum(int& low, int& high, bool lowMoved, bool highMoved);
  // Ctrl: the edge opposite the moved one mirrors it about the centre; a
  // frame that would turn inside out stays kMinFrameSize wide about the
  // centre.
  static void MirrorEdges(int& low, int& high, int size, bool lowMoved, bool highMoved);
  // Sets the extent of a pair of edges to newSize: split between both with
  // Ctrl, else on the moved low edge, else on the high edge.
  static void SetExtent(int& low, int& high, int newSize, bool ctrl, bool lowMoved);
  // Keeps the proportions of the content (the box less its spacing).
  void KeepProportions(const TEdges& moved, plat::TShiftState shift);

  const TRDDrawLineInfo* drawItem_;
  int drawItemNo_;
  int itemNo_;
  TCustomRDItemInfo* item_;
  int left_, top_, width_, height_;
  bool handlesOutside_ = false;
  bool dragging_ = false;
  bool cancelled_ = false;
  int handle_ = 0;
  int grabX_ = 0;
  int grabY_ = 0;
  plat::TRect frame_;
};

}  // namespace richdoc
