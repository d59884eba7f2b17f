// Hit-testing and selection tests: a formatted document on the recording
// canvas with fixed metrics (10-point text: every character 8 pixels wide,
// 13 high; margins 5, so character k of a line's first draw item starts at
// x = 5 + 8 (k - 1)), whose owner hooks record what the engine raises.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/layout/LayoutTestSupport.h"
#include "richdoc/core/layout/RDFixedGeometryData.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/text/RDText.h"

namespace richdoc::selecttest {

using plat::mbLeft;
using plat::mbRight;
using plat::ssDouble;
using plat::ssLeft;
using plat::ssShift;

// The data with its events recorded and its queries answered from fields.
class TSelectData : public TRDFixedGeometryData {
 public:
  using TRDFixedGeometryData::TRDFixedGeometryData;

  struct TWordEvent {
    std::string Word;
    int StyleNo = 0;
    int X = 0, Y = 0;
    bool operator==(const TWordEvent&) const = default;
  };
  struct TMouseEvent {
    plat::TMouseButton Button = mbLeft;
    int ItemNo = -1, X = 0, Y = 0;
    bool operator==(const TMouseEvent&) const = default;
  };

  // What the engine raised.
  int SelectEvents = 0;
  int CopyEvents = 0;
  int SelectionHooks = 0;
  int EndOfSelectionHooks = 0;
  int FocusRequests = 0;
  int DragStarts = 0;
  std::vector<int> HoverEvents;
  std::vector<int> ExecutedJumps;
  std::vector<TWordEvent> DblClicks;
  std::vector<TWordEvent> RightClicks;
  std::vector<TMouseEvent> MouseDowns;
  std::vector<TMouseEvent> MouseUps;
  std::vector<std::string> Hints;  // the host control's hint texts
  plat::TCursor Cursor = plat::crDefault;
  // Answers.
  bool EventsAssigned = true;
  bool DragAllowed = false;
  plat::TCursor ControlCursor = plat::crIBeam;
  plat::TPoint CursorPos;  // screen; the control's client origin is at (100, 50)

  void DoSelect() override { ++SelectEvents; }
  void DoCopy() override { ++CopyEvents; }
  void DoRDMouseMove(int id) override { HoverEvents.push_back(id); }
  void GetItemHint(TRDItemOwner*, int itemNo, std::string& hint) override { hint += "#" + std::to_string(itemNo); }
  void ShowHostHint(const std::string& hint) override { Hints.push_back(hint); }
  void ExecuteJumpNo(int jumpNo) override { ExecutedJumps.push_back(jumpNo); }
  void DoRDDblClick(const std::string& word, int styleNo) override { DblClicks.push_back({word, styleNo}); }
  void DoRDRightClick(const std::string& word, int styleNo, int x, int y) override {
    RightClicks.push_back({word, styleNo, x, y});
  }
  void DoRDMouseDown(plat::TMouseButton button, plat::TShiftState, int itemNo, int x, int y) override {
    MouseDowns.push_back({button, itemNo, x, y});
  }
  void DoRDMouseUp(plat::TMouseButton button, plat::TShiftState, int itemNo, int x, int y) override {
    MouseUps.push_back({button, itemNo, x, y});
  }
  bool IsAssignedRDMouseDown() const override { return EventsAssigned; }
  bool IsAssignedRDMouseUp() const override { return EventsAssigned; }
  bool IsAssignedRDRightClick() const override { return EventsAssigned; }
  bool IsAssignedRDDblClick() const override { return EventsAssigned; }
  bool IsAssignedJump() const override { return EventsAssigned; }
  bool IsAssignedCopy() const override { return EventsAssigned; }
  void SetCursor(plat::TCursor cursor) override { Cursor = cursor; }
  plat::TCursor GetControlCursor() const override { return ControlCursor; }
  void SetControlFocus() override { ++FocusRequests; }
  plat::TPoint ClientToScreen(plat::TPoint p) const override { return {p.X + 100, p.Y + 50}; }
  plat::TPoint ScreenToClient(plat::TPoint p) const override { return {p.X - 100, p.Y - 50}; }
  plat::TPoint GetCursorPos() const override { return CursorPos; }
  void PostDragStart() override { ++DragStarts; }
  bool CanStartDrag() override { return DragAllowed; }
  void AfterSelectionChanged(bool) override { ++SelectionHooks; }
  void AfterMouseSelection() override { ++EndOfSelectionHooks; }
};

// A document of 10-point text in a client area 110 wide (text width 100:
// twelve characters a line) unless changed; the viewer's options.
class TSelectDoc {
 public:
  plat::RecordingCanvas Canvas;
  TRDStyle Style;
  TSelectData Data{&Style, &Canvas};

  explicit TSelectDoc(int clientWidth = 110) {
    Canvas.SetMetricsFunction(layouttest::MetricsFor);
    Data.ClientWidth = clientWidth;
    Data.Options = kDefaultRDOptions;
  }
  void Add(const std::string& text, int styleNo = 0, int paraNo = 0) { Data.AddTextItemNoTag(text, styleNo, paraNo); }
  // A Unicode item of the same characters (code page 1252 text given).
  void AddUnicode(const std::string& text, int styleNo = 0, int paraNo = 0) {
    Data.AddTextItemNoTag(Wide(text), styleNo, paraNo);
    Data.GetItem(Data.ItemCount() - 1)->ItemOptions.Include(rdioUnicodeText);
  }
  static std::string Wide(const std::string& text) { return AnsiToUnicodeRaw(0, text); }
  void Format() { Data.Format(false, true, false, false, nullptr, 0, false); }
  std::string Describe() const { return layouttest::Describe(Data); }

  // Mouse scripts in client coordinates (the document is not scrolled, so
  // they are document coordinates too).
  void Down(int x, int y, plat::TShiftState shift = ssLeft) { Data.MouseDown(mbLeft, shift, x, y); }
  void Move(int x, int y, plat::TShiftState shift = ssLeft) { Data.MouseMove(shift, x, y); }
  void Up(int x, int y, plat::TShiftState shift = 0) { Data.MouseUp(mbLeft, shift, x, y); }

  // The selection as "item:offset-item:offset" (start first, as stored).
  std::string Selection() const {
    if (Data.SelStartNo() < 0) return "none";
    int s = 0, so = 0, e = 0, eo = 0;
    Data.GetSelectionBoundsItems(s, so, e, eo, false);
    return std::to_string(s) + ":" + std::to_string(so) + "-" + std::to_string(e) + ":" + std::to_string(eo);
  }
};

// Two paragraphs in the default width: "abc def ghi jkl", wrapped after
// "ghi" (draw items 0 and 1), and "mno" (draw item 2).
inline void MakeTwoParagraphs(TSelectDoc& doc) {
  doc.Add("abc def ghi jkl");
  doc.Add("mno");
  doc.Format();
  ASSERT_EQ(doc.Describe(),
            "0 | 0:1+12 'abc def ghi ' 5,5 88x13\n"
            "1 | 0:13+3 'jkl' 5,18 24x13\n"
            "2 | 1:1+3 'mno' 5,31 24x13\n");
}

// The x of the caret before character k (1-based) of a line that starts
// at the left margin.
constexpr int CaretX(int k) { return 5 + 8 * (k - 1); }

}  // namespace richdoc::selecttest
