// The combo box under the flat look: the list's placement and key rules,
// the items and the selection, the events of the user's choices, the
// drop-down list driven by keys and mouse, the owner-drawn styles and the
// simple style.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "InputScript.h"
#include "WidgetTestUtil.h"
#include "platform/draw/QPainterCanvas.h"
#include "widgets/CustomComboBox.h"

using namespace widgets;
using plat::TRect;

namespace {

// --- Rules free of any window ---------------------------------------------------

TEST(ComboRules, DropDownListGoesBelowOrAboveAndStaysOnTheScreen) {
  // The screen used by every case below, given as left, top, right, bottom.
  const TRect screen(0, 0, 800, 600);
  struct Case {
    const char* what;
    TRect combo;
    int width, height;
    TRect expected;
  } cases[] = {
      {"room below", TRect(10, 100, 110, 121), 100, 106, TRect(10, 121, 110, 227)},
      {"just fits below", TRect(10, 494, 110, 515), 100, 85, TRect(10, 515, 110, 600)},
      {"no room below: above", TRect(10, 550, 110, 571), 100, 106, TRect(10, 444, 110, 550)},
      {"fits nowhere, more room below", TRect(10, 250, 110, 271), 100, 400, TRect(10, 271, 110, 600)},
      {"fits nowhere, more room above", TRect(10, 350, 110, 371), 100, 400, TRect(10, 0, 110, 350)},
      {"past the right edge", TRect(750, 100, 850, 121), 100, 50, TRect(700, 121, 800, 171)},
      {"past the left edge", TRect(-30, 100, 70, 121), 100, 50, TRect(0, 121, 100, 171)},
  };
  // The list goes below the combo box when it fits, otherwise above when it fits there, and
  // otherwise on the side with more room, clipped to the screen. For example, a combo box ending
  // at 571 with a 106-high list would end at 677, past 600, so the list takes 444 to 550 instead.
  // Sideways, the list is shifted back onto the screen: 750 to 850 becomes 700 to 800.
  for (const Case& c : cases) EXPECT_EQ(DropDownListRect(c.combo, c.width, c.height, screen), c.expected) << c.what;
}

TEST(ComboRules, KeysMoveTheSelection) {
  struct Case {
    uint16_t key;
    int current, count;
    bool allKeys;
    int expected;
  } cases[] = {
      {plat::VK_DOWN, -1, 5, false, 0},
      {plat::VK_UP, -1, 5, false, 0},
      {plat::VK_DOWN, 2, 5, false, 3},
      {plat::VK_DOWN, 4, 5, false, 4},
      {plat::VK_UP, 0, 5, false, 0},
      {plat::VK_NEXT, 1, 20, false, 8},
      {plat::VK_NEXT, 18, 20, false, 19},
      {plat::VK_PRIOR, 5, 20, false, 0},
      {plat::VK_DOWN, -1, 0, false, -1},
      {plat::VK_HOME, 3, 5, false, kNotANavigationKey},
      {plat::VK_HOME, 3, 5, true, 0},
      {plat::VK_END, 1, 5, true, 4},
      {plat::VK_END, -1, 0, true, -1},
      {plat::VK_LEFT, 3, 5, false, kNotANavigationKey},
      {plat::VK_LEFT, 3, 5, true, 2},
      {plat::VK_RIGHT, 3, 5, true, 4},
      {plat::VK_RETURN, 3, 5, true, kNotANavigationKey},
  };
  // The page size is 7, so Next from 1 lands on 8, and from 18 it stops at the last item, 19. Up
  // or Down with nothing selected picks item 0, and an empty list gives -1. Home, End, Left and
  // Right count only when allKeys is set, and Return never counts.
  for (const Case& c : cases)
    EXPECT_EQ(ComboKeyTarget(c.key, c.current, c.count, 7, c.allKeys), c.expected)
        << "key " << c.key << " from " << c.current;
}

TEST(ComboRules, TypedCharacterFindsTheNextItemGoingRound) {
  const std::vector<std::string> items = {"Apple", "banana", "apricot", "", "Cherry"};
  // The search is case-insensitive, starts after the current item and wraps around. From -1 the
  // first match, 0, is found; from 0 the next 'a' is apricot at 2; from 2 it wraps back to 0.
  EXPECT_EQ(NextItemStartingWith(items, -1, 'a'), 0);
  EXPECT_EQ(NextItemStartingWith(items, 0, 'a'), 2);
  EXPECT_EQ(NextItemStartingWith(items, 2, 'A'), 0);
  EXPECT_EQ(NextItemStartingWith(items, 1, 'B'), 1);  // the only one: itself
  // No item starts with 'z', and the empty item matches nothing.
  EXPECT_EQ(NextItemStartingWith(items, 0, 'z'), -1);
  EXPECT_EQ(NextItemStartingWith({}, -1, 'a'), -1);
}

// --- The control ------------------------------------------------------------------

struct ComboTest : ::testing::Test {
  // The window owns the other widget and the combo box, so resetting it in TearDown deletes both.
  std::unique_ptr<QWidget> window;
  QWidget* other = nullptr;
  TCustomComboBox* combo = nullptr;
  std::vector<std::string> log;

  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->setGeometry(40, 40, 300, 240);
    // A focusable widget outside the combo box, used for taking focus away and for pressing
    // elsewhere.
    other = new QWidget(window.get());
    other->setGeometry(250, 200, 40, 30);
    other->setFocusPolicy(Qt::StrongFocus);
    combo = new TCustomComboBox(window.get());
    combo->SetBounds(10, 10, 120, 21);
    // The handlers are assigned only after the window is shown, so showing it leaves nothing in
    // the log.
    inputscript::ShowActive(window.get());
    // Each handler records its event name with the current text, so the tests can compare whole
    // event sequences.
    combo->OnClick = [this](QObject* s) {
      EXPECT_EQ(s, combo);
      log.push_back("click " + combo->Text());
    };
    combo->OnChange = [this](QObject*) { log.push_back("change " + combo->Text()); };
    combo->OnDropDown = [this](QObject*) { log.push_back("dropdown"); };
    combo->OnEnter = [this](QObject*) { log.push_back("enter"); };
    combo->OnExit = [this](QObject*) { log.push_back("exit"); };
  }
  void TearDown() override { window.reset(); }

  void Fill(std::initializer_list<const char*> items) {
    for (const char* s : items) combo->Items().Add(s);
  }
  // The widget that takes the keys: the edit part or the combo box.
  QWidget* KeyTarget() const { return combo->Edit() ? static_cast<QWidget*>(combo->Edit()) : combo; }
  // Sends a key press to whichever widget KeyTarget returns for the current style.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    inputscript::Key(KeyTarget(), key, mods, text);
  }
  QListWidget* List() const { return combo->ListBox(); }
  // Returns the centre of a row in the list viewport's coordinates.
  QPoint RowCentre(int row) const { return List()->visualItemRect(List()->item(row)).center(); }
  QPoint ButtonCentre() const {
    // Returns the midpoint of the drop button in the combo box's own coordinates.
    TRect b = combo->ButtonRect();
    return QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  }
};

TEST_F(ComboTest, ItemsKeepTheSelectionOnItsItem) {
  Fill({"b", "c", "d"});
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->Text(), "c");
  // Inserting before the selected item shifts the index from 1 to 2, and deleting item 0 moves it
  // back to 1.
  combo->Items().Insert(0, "a");
  EXPECT_EQ(combo->ItemIndex(), 2);
  combo->Items().Delete(0);
  EXPECT_EQ(combo->ItemIndex(), 1);
  // Deleting the selected item itself leaves no selection.
  combo->Items().Delete(1);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "c");  // the edit part keeps what it shows
  EXPECT_EQ(List()->count(), 2);

  // An index past the end selects nothing.
  combo->SetItemIndex(7);
  EXPECT_EQ(combo->ItemIndex(), -1);
  // The items are now b and d, and "D" matches d regardless of case, so index 1 is selected while
  // the text stays "D".
  combo->SetText("D");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), "D");
  // Clearing the items also empties the text.
  combo->Items().Clear();
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(List()->count(), 0);
  EXPECT_TRUE(log.empty()) << "changes made by the program raise no events";
}

TEST_F(ComboTest, SortedItemsTakeTheirPlaceAndTheSelectionFollows) {
  Fill({"pear", "Apple", "fig", "apple"});
  combo->SetItemIndex(2);  // fig
  // Sorting ignores case and keeps equal items in their old order, so Apple stays before apple.
  // The selection follows fig to index 2.
  combo->SetSorted(true);
  EXPECT_EQ(combo->Items().Lines(), (std::vector<std::string>{"Apple", "apple", "fig", "pear"}));
  EXPECT_EQ(combo->ItemIndex(), 2);
  // Add returns the new item's position. banana goes at 2, which moves fig to 3.
  EXPECT_EQ(combo->Items().Add("banana"), 2);
  // APPLE goes after Apple and apple at 2, which pushes fig to 4.
  EXPECT_EQ(combo->Items().Add("APPLE"), 2);  // after the equal ones
  EXPECT_EQ(combo->ItemIndex(), 4);
  EXPECT_EQ(List()->item(2)->text(), "APPLE");
}

TEST_F(ComboTest, KeysSelectWhileClosedAndRaiseClickThenChange) {
  Fill({"200%", "150%", "100%"});
  combo->SetFocus();
  log.clear();
  // Each move raises click and then change. The last Up starts at the first item, so it adds
  // nothing to the log.
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);  // at the first item already: nothing
  EXPECT_EQ(log, (std::vector<std::string>{"click 200%", "change 200%", "click 150%", "change 150%", "click 200%",
                                           "change 200%"}));
  EXPECT_FALSE(combo->DroppedDown());
  // A selection made by key leaves the new text selected in the edit part.
  EXPECT_EQ(combo->Edit()->selectedText(), "200%");
}

// The wheel: whole notches step through the items as Up and Down do, a
// part notch carries over only in its direction. It acts on the combo box
// under the pointer, focused or not, and leaves the focus where it is; open
// or disabled, the combo box leaves the wheel to its parent.
TEST_F(ComboTest, WheelStepsThroughTheItemsWhileClosed) {
  // Four items, so the steps below reach both ends.
  Fill({"200%", "150%", "100%", "75%"});
  // Answers whether the widget took the turn (a turn that it leaves goes on
  // to its parent).
  auto turn = [](QWidget* w, int delta) {
    const QPoint at(5, 5);
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
  };
  auto wheel = [&](int delta) { return turn(combo, delta); };
  // The edit part leaves it to the combo box.
  EXPECT_FALSE(turn(combo->Edit(), -120));

  other->setFocus();
  log.clear();
  // The combo box takes the wheel and selects item 0, although the focus stays on the other
  // widget.
  EXPECT_TRUE(wheel(-120));
  EXPECT_EQ(combo->Text(), "200%");
  EXPECT_TRUE(other->hasFocus());
  EXPECT_FALSE(combo->Focused());
  EXPECT_EQ(log, (std::vector<std::string>{"click 200%", "change 200%"}));

  combo->SetFocus();
  log.clear();
  struct Step {
    int delta;
    const char* selected;
  };
  // -60 and -60 add up to one notch. +60 is a part notch the other way and is dropped, so the next
  // -120 is a full step. -240 at the last item changes nothing, and +360 steps up three items, one
  // event pair per item.
  for (const Step s : {Step{-120, "150%"}, Step{-60, "150%"}, Step{-60, "100%"}, Step{60, "100%"}, Step{-120, "75%"},
                       Step{-240, "75%"}, Step{360, "200%"}}) {
    EXPECT_TRUE(wheel(s.delta));
    EXPECT_EQ(combo->Text(), s.selected) << s.delta;
  }
  EXPECT_EQ(log, (std::vector<std::string>{"click 150%", "change 150%", "click 100%", "change 100%", "click 75%",
                                           "change 75%", "click 100%", "change 100%", "click 150%", "change 150%",
                                           "click 200%", "change 200%"}));

  combo->SetDroppedDown(true);
  log.clear();
  // An open list leaves the wheel to the parent: it is not accepted and nothing changes.
  EXPECT_FALSE(wheel(-120));
  EXPECT_EQ(combo->Text(), "200%");
  EXPECT_TRUE(combo->DroppedDown());
  EXPECT_TRUE(log.empty());

  combo->SetDroppedDown(false);
  combo->SetEnabled(false);
  log.clear();
  // Only the unchanged text and the silent log are checked; whether the turn was accepted is not
  // asserted.
  wheel(-120);
  EXPECT_EQ(combo->Text(), "200%");
  EXPECT_TRUE(log.empty());
}

TEST_F(ComboTest, TypingChangesTheTextAndFindsTheItem) {
  Fill({"Page width", "Full page"});
  combo->SetFocus();
  log.clear();
  // Nine characters give nine change events. The final text matches "Full page" regardless of
  // case, so index 1 is selected.
  for (char ch : std::string("full page")) inputscript::Type(combo->Edit(), ch);
  EXPECT_EQ(combo->Text(), "full page");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(log.size(), 9u);
  EXPECT_EQ(log.back(), "change full page");
  // The list highlights the item the text matched; Enter takes it with its
  // own text.
  log.clear();
  combo->SetDroppedDown(true);
  // Opening the list highlights the row that the typed text matched.
  EXPECT_EQ(List()->currentRow(), 1);
  Key(Qt::Key_Return);
  EXPECT_FALSE(combo->DroppedDown());
  // Enter replaces the typed case with the item's own text.
  EXPECT_EQ(combo->Text(), "Full page");
  // A text that is no item leaves no highlight, and Enter keeps the text.
  combo->Edit()->clear();
  // "10" matches no item, so the selection is cleared.
  for (char ch : std::string("10")) inputscript::Type(combo->Edit(), ch);
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->SetDroppedDown(true);
  EXPECT_EQ(List()->currentRow(), -1);
  Key(Qt::Key_Return);
  EXPECT_EQ(combo->Text(), "10");
  EXPECT_EQ(log, (std::vector<std::string>{"dropdown", "click Full page", "change Full page", "change 1", "change 10",
                                           "dropdown"}));
}

TEST_F(ComboTest, MaxLengthLimitsTheEditPart) {
  // The edit part takes at most 3 characters, so "45" is refused.
  combo->SetMaxLength(3);
  combo->SetFocus();
  for (char ch : std::string("12345")) inputscript::Type(combo->Edit(), ch);
  EXPECT_EQ(combo->Text(), "123");
}

TEST_F(ComboTest, KeyHandlersSeeKeysFirstAndMayTakeThem) {
  Fill({"a", "b"});
  std::vector<uint16_t> keys;
  // Setting the key to 0 takes it, so Down never moves the selection.
  combo->OnKeyDown = [&](QObject* s, uint16_t& key, plat::TShiftState) {
    EXPECT_EQ(s, combo);
    keys.push_back(key);
    if (key == plat::VK_DOWN) key = 0;
  };
  // 'x' is dropped and 'q' is raised to 'Q' before it reaches the edit part.
  combo->OnKeyPress = [&](QObject*, char& key) {
    if (key == 'x') key = 0;
    if (key == 'q') key = 'Q';
  };
  combo->SetFocus();
  log.clear();
  Key(Qt::Key_Down);
  EXPECT_EQ(combo->ItemIndex(), -1) << "the handler took the key";
  Key(Qt::Key_Return);
  inputscript::Type(combo->Edit(), 'x');
  inputscript::Type(combo->Edit(), 'q');
  // The key-down handler sees typed letters as their upper-case key codes, and it sees x even
  // though the press handler drops it.
  EXPECT_EQ(keys, (std::vector<uint16_t>{plat::VK_DOWN, plat::VK_RETURN, 'X', 'Q'}));
  EXPECT_EQ(combo->Text(), "Q");
}

TEST_F(ComboTest, F4DropsTheListUnderTheComboBox) {
  Fill({"one", "two", "three"});
  combo->SetItemIndex(1);
  combo->SetFocus();
  log.clear();
  // F4 opens the list and raises dropdown once.
  Key(Qt::Key_F4);
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(log, (std::vector<std::string>{"dropdown"}));
  EXPECT_TRUE(List()->isVisible());
  EXPECT_TRUE(combo->Edit()->hasFocus()) << "the focus stays with the combo box";
  const QPoint origin = combo->mapToGlobal(QPoint(0, 0));
  const QRect list = List()->geometry();
  EXPECT_EQ(list.left(), origin.x());
  EXPECT_EQ(list.top(), origin.y() + combo->Height());
  EXPECT_EQ(list.width(), combo->Width());
  // Three rows plus 2 pixels. The list is as wide as the combo box and starts right at its bottom
  // edge.
  EXPECT_EQ(list.height(), 3 * combo->ItemHeight() + 2);
  EXPECT_EQ(List()->currentRow(), 1);

  // Keys move the selection at once; Escape closes and keeps it.
  Key(Qt::Key_Down);
  // While the list is open, Down selects at once and the list follows.
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(List()->currentRow(), 2);
  // Escape closes without undoing the selection made while the list was open.
  Key(Qt::Key_Escape);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_FALSE(List()->isVisible());
  EXPECT_EQ(combo->Text(), "three");
  // Alt+Down drops, Alt+Up closes.
  Key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(combo->DroppedDown());
  Key(Qt::Key_Up, Qt::AltModifier);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(log, (std::vector<std::string>{"dropdown", "click three", "change three", "dropdown"}));
}

TEST_F(ComboTest, TheListShowsDropDownCountItemsAtMost) {
  for (int i = 0; i < 20; ++i) combo->Items().Add("item " + std::to_string(i));
  // 20 items but at most 5 shown, so the list is 5 rows plus 2 high and gets a vertical scroll
  // bar.
  combo->SetDropDownCount(5);
  combo->SetItemIndex(15);
  combo->SetDroppedDown(true);
  EXPECT_EQ(List()->height(), 5 * combo->ItemHeight() + 2);
  EXPECT_TRUE(List()->verticalScrollBar()->isVisible());
  EXPECT_FALSE(List()->visualItemRect(List()->item(15)).isEmpty());
  // Item 15 lies beyond the first five rows, so it is in view only because the list scrolled to
  // the selection.
  EXPECT_TRUE(List()->viewport()->rect().contains(List()->visualItemRect(List()->item(15))))
      << "the selected item is in view";
  combo->Items().Clear();
  combo->SetDroppedDown(false);
  combo->SetDroppedDown(true);
  // An empty list still keeps the height of one row.
  EXPECT_EQ(List()->height(), combo->ItemHeight() + 2) << "an empty list is one line high";
}

TEST_F(ComboTest, ListOpensAboveWhenTheScreenHasNoRoomBelow) {
  Fill({"1", "2", "3", "4", "5", "6", "7", "8"});
  const QRect area = combo->screen()->availableGeometry();
  // The window ends 60 pixels above the bottom of the screen, too little for 8 rows below the
  // combo box.
  window->move(window->x(), area.bottom() - 60);
  combo->SetDroppedDown(true);
  const QRect list = List()->geometry();
  const QPoint origin = combo->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(list.bottom() + 1, origin.y()) << "the list ends where the combo box begins";
  EXPECT_EQ(list.height(), 8 * combo->ItemHeight() + 2);
}

TEST_F(ComboTest, ThePointerHighlightsAndAClickTakesTheItem) {
  Fill({"red", "green", "blue"});
  log.clear();
  // A press on the button drops the list. The press also focuses the combo box, which is where the
  // logged "enter" comes from.
  inputscript::Press(combo, ButtonCentre());
  ASSERT_TRUE(combo->DroppedDown());
  inputscript::Release(combo, ButtonCentre());
  EXPECT_TRUE(combo->DroppedDown()) << "releasing on the button leaves the list down";
  // Hovering highlights row 2, but selects nothing until a click.
  widgettest::Move(List()->viewport(), RowCentre(2).x(), RowCentre(2).y());
  EXPECT_EQ(List()->currentRow(), 2);
  EXPECT_EQ(combo->ItemIndex(), -1) << "the highlight alone selects nothing";
  inputscript::Click(List()->viewport(), RowCentre(1));
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "dropdown", "click green", "change green"}));
}

TEST_F(ComboTest, PressDragAndReleaseOnAnItemTakesIt) {
  Fill({"red", "green", "blue"});
  inputscript::Press(combo, ButtonCentre());
  ASSERT_TRUE(combo->DroppedDown());
  // The combo box keeps the pointer while the button is held.
  const QPoint target = combo->mapFromGlobal(List()->viewport()->mapToGlobal(RowCentre(2)));
  inputscript::Drag(combo, target);
  EXPECT_EQ(List()->currentRow(), 2);
  inputscript::Release(combo, target);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->Text(), "blue");
}

TEST_F(ComboTest, PressesElsewhereCloseTheListAndTakeNothing) {
  Fill({"red", "green"});
  combo->SetFocus();
  // In the edit part.
  combo->SetDroppedDown(true);
  // A press in the edit part closes the open list.
  inputscript::Press(combo->Edit(), QPoint(5, 5));
  EXPECT_FALSE(combo->DroppedDown());
  // On another control of the window.
  combo->SetDroppedDown(true);
  // The hover highlights row 1, but the press elsewhere still selects nothing.
  widgettest::Move(List()->viewport(), RowCentre(1).x(), RowCentre(1).y());
  inputscript::Press(other, QPoint(5, 5));
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), -1);
  // On the button again.
  combo->SetDroppedDown(true);
  inputscript::Click(combo, ButtonCentre());
  EXPECT_FALSE(combo->DroppedDown());
  // A press in the edit part never drops the list.
  inputscript::Click(combo->Edit(), QPoint(5, 5));
  EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ComboTest, FocusComesAndGoesOnceAndTakesTheListAlong) {
  Fill({"red", "green"});
  combo->SetFocus();
  combo->SetDroppedDown(true);
  // Tabbing away closes the list and raises exit exactly once.
  other->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "dropdown", "exit"}));
}

TEST_F(ComboTest, DisablingClosesTheListAndRefusesToDrop) {
  Fill({"red"});
  combo->SetDroppedDown(true);
  // Disabling closes the open list, and afterwards a drop request is refused.
  combo->SetEnabled(false);
  EXPECT_FALSE(combo->DroppedDown());
  combo->SetDroppedDown(true);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_FALSE(combo->Edit()->isEnabled());
}

TEST_F(ComboTest, DropDownHandlerMayFillTheList) {
  // The handler runs before the list is sized, so the items it adds count toward the height.
  combo->OnDropDown = [this](QObject*) {
    if (combo->Items().Count() == 0) {
      combo->Items().Add("late");
      combo->Items().Add("later");
    }
  };
  combo->SetDroppedDown(true);
  EXPECT_EQ(List()->count(), 2);
  EXPECT_EQ(List()->height(), 2 * combo->ItemHeight() + 2);
}

TEST_F(ComboTest, DropDownListStyleSelectsByTypedLetters) {
  // This style has no edit part, so keys go to the combo box itself.
  combo->SetStyle(csDropDownList);
  EXPECT_EQ(combo->Edit(), nullptr);
  Fill({"Apple", "banana", "apricot", "cherry"});
  combo->SetFocus();
  ASSERT_TRUE(combo->hasFocus());
  log.clear();
  // From no selection, 'a' finds Apple, the second 'a' finds apricot, 'z' finds nothing, End picks
  // cherry and Home picks Apple again.
  inputscript::Type(combo, 'a');
  inputscript::Type(combo, 'a');
  inputscript::Type(combo, 'z');
  Key(Qt::Key_End);
  Key(Qt::Key_Home);
  EXPECT_EQ(log, (std::vector<std::string>{"click Apple", "change Apple", "click apricot", "change apricot",
                                           "click cherry", "change cherry", "click Apple", "change Apple"}));
  // A press anywhere drops the list.
  inputscript::Click(combo, QPoint(10, 10));
  EXPECT_TRUE(combo->DroppedDown());
  // In this style a text that is no item clears both the selection and the text.
  combo->SetText("nothing");
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
}

TEST_F(ComboTest, StyleChangesKeepItemsAndSelection) {
  Fill({"x", "y"});
  combo->SetItemIndex(1);
  combo->SetFocus();
  // Changing the style rebuilds the parts but keeps the selected text and the focus.
  combo->SetStyle(csDropDownList);
  EXPECT_EQ(combo->Text(), "y");
  EXPECT_TRUE(combo->hasFocus());
  combo->SetStyle(csDropDown);
  ASSERT_NE(combo->Edit(), nullptr);
  EXPECT_EQ(combo->Edit()->text(), "y");
  EXPECT_TRUE(combo->Edit()->hasFocus());
  EXPECT_EQ(log, (std::vector<std::string>{"enter"})) << "rebuilding the parts neither enters nor leaves";
}

TEST_F(ComboTest, OwnerDrawnItemsAreDrawnOnTheCanvasTheyAreGiven) {
  // Every item is 18 high and drawn by OnDrawItem on the combo box's canvas.
  combo->SetStyle(csOwnerDrawFixed);
  combo->SetItemHeight(18);
  Fill({"a", "b"});
  combo->SetItemIndex(1);
  struct Drawn {
    int index;
    TRect rect;
    TOwnerDrawState state;
  };
  std::vector<Drawn> drawn;
  combo->OnDrawItem = [&](QObject* s, int index, TRect rect, TOwnerDrawState state) {
    EXPECT_EQ(s, combo);
    drawn.push_back({index, rect, state});
    plat::TCanvas& c = combo->Canvas();
    c.Brush().SetColor(index == 0 ? plat::clRed : plat::clBlue);
    c.FillRect(rect);
  };
  combo->SetFocus();
  // Painting the field draws only the selected item, in the field's rectangle, with the edit,
  // selected and focused states.
  QImage field = combo->PaintToImage();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].index, 1);
  EXPECT_EQ(drawn[0].rect, combo->FieldRect());
  EXPECT_EQ(drawn[0].state, odComboBoxEdit | odSelected | odFocused);
  EXPECT_EQ(widgettest::PixelAt(field, 6, 8), plat::clBlue);

  drawn.clear();
  combo->SetDroppedDown(true);
  // Two rows of 18 plus 2. Rows start one pixel down, so y 10 and y 28 are the middles of rows 0
  // and 1.
  EXPECT_EQ(List()->height(), 2 * 18 + 2);
  QImage list(List()->size(), QImage::Format_RGB32);
  List()->render(&list);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].state & odSelected, odSelected);
  // The rows drawn in the list do not carry the edit state.
  EXPECT_EQ(drawn[0].state & odComboBoxEdit, 0);
  EXPECT_EQ(widgettest::PixelAt(list, 5, 1 + 9), plat::clRed);
  EXPECT_EQ(widgettest::PixelAt(list, 5, 1 + 18 + 9), plat::clBlue);
}

TEST_F(ComboTest, VariableItemsAskForTheirHeights) {
  combo->SetStyle(csOwnerDrawVariable);
  Fill({"a", "b", "c"});
  // The heights are 10, 15 and 20, for 47 in all, plus 2 for the list.
  combo->OnMeasureItem = [](QObject*, int index, int& height) { height = 10 + 5 * index; };
  combo->SetDroppedDown(true);
  EXPECT_EQ(List()->height(), 10 + 15 + 20 + 2);
  EXPECT_EQ(List()->visualItemRect(List()->item(2)).height(), 20);
}

TEST_F(ComboTest, SimpleStyleShowsItsListBelowTheEdit) {
  // The simple style keeps its list always shown as a child below the edit part, filling the rest
  // of the height.
  combo->SetStyle(csSimple);
  combo->SetBounds(10, 10, 120, 100);
  Fill({"one", "two"});
  int doubles = 0;
  combo->OnDblClick = [&](QObject*) { ++doubles; };
  EXPECT_TRUE(List()->isVisible());
  EXPECT_FALSE(List()->isWindow());
  EXPECT_EQ(List()->geometry(), QRect(0, combo->SimpleFieldHeight(), 120, 100 - combo->SimpleFieldHeight()));
  // This style has no drop-down list, so the request changes nothing.
  combo->SetDroppedDown(true);
  EXPECT_FALSE(combo->DroppedDown());
  log.clear();
  // A click on a row selects it and gives the focus to the edit part.
  inputscript::Click(List()->viewport(), RowCentre(1));
  EXPECT_EQ(combo->Text(), "two");
  EXPECT_TRUE(combo->Edit()->hasFocus());
  // A double click on a row raises OnDblClick once.
  inputscript::Mouse(List()->viewport(), QEvent::MouseButtonDblClick, RowCentre(1), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "click two", "change two"}));
}

}  // namespace
