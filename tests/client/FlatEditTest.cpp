/*
 * Exercises the flat edit's colours, height, painting, hover and key handling. It starts with its
 * parent's colour and gives up ParentColor once a flat colour is set. Its height is the font's
 * text height plus 6. It paints an outer ring in the border colour and inner rings in the flat
 * colour, or the focused colour while focused. Hover lights it up unless another flat edit holds
 * the focus. OnKeyPress can drop a character, and an exception it throws is shown as a message.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ClientTestUtil.h"
#include "client/TFlatEditUnit.h"
#include "platform/core/Messages.h"
#include "platform/draw/FontMapping.h"

using namespace client;
using namespace clienttest;

namespace {

// A parent with a known colour, 0x00C0FF, for the edit to take over.
class ColoredHost : public plat::TCustomControl {
 public:
  ColoredHost() {
    SetColor(0x00C0FF);
    resize(300, 120);
  }
};

}  // namespace

TEST(FlatEdit, TakesTheParentColourAndFollowsTheFont) {
  ColoredHost host;
  TFlatEdit edit(&host);
  EXPECT_TRUE(edit.ParentColor());
  EXPECT_EQ(edit.ColorFlat(), 0x00C0FF);
  EXPECT_EQ(edit.Width(), 121);

  plat::TFont font;
  font.SetName("Arial");
  font.SetHeight(-11);
  edit.SetFont(font);
  // The height is tmHeight + 6 for each font size, so it is recomputed on every SetFont.
  EXPECT_EQ(edit.Height(), plat::FontMetrics(font).otmTextMetrics.tmHeight + 6);
  font.SetHeight(-20);
  edit.SetFont(font);
  EXPECT_EQ(edit.Height(), plat::FontMetrics(font).otmTextMetrics.tmHeight + 6);

  edit.SetColorFlat(plat::clWhite);
  EXPECT_FALSE(edit.ParentColor());
}

TEST(FlatEdit, PaintsThreeRingsInBorderAndFaceColours) {
  ColoredHost host;
  TFlatEdit edit(&host);
  edit.SetColorFlat(0xE1EAEB);
  edit.SetColorFocused(plat::clWhite);
  edit.SetColorBorder(0x8396A0);
  // Corner pixels hold the border colour, the ones inside it the face colour, and a point near the
  // right edge mid-height lies in the text area.
  const int w = edit.Width(), h = edit.Height();
  QImage image = edit.grab().toImage();
  EXPECT_EQ(PixelAt(image, 0, 0), 0x8396A0);
  EXPECT_EQ(PixelAt(image, w - 1, h - 1), 0x8396A0);
  EXPECT_EQ(PixelAt(image, 1, 1), 0xE1EAEB);
  EXPECT_EQ(PixelAt(image, 2, h - 3), 0xE1EAEB);
  EXPECT_EQ(PixelAt(image, w - 5, h / 2), 0xE1EAEB);  // the text area's background

  Focus(&edit, true);
  image = edit.grab().toImage();
  EXPECT_EQ(PixelAt(image, 0, 0), 0x8396A0);
  EXPECT_EQ(PixelAt(image, 1, 1), plat::clWhite);
  EXPECT_EQ(PixelAt(image, w - 5, h / 2), plat::clWhite);
  Focus(&edit, false);
  // Once the focus leaves, the face colour returns to the flat colour.
  EXPECT_EQ(edit.FaceColor(), 0xE1EAEB);
}

TEST(FlatEdit, HoverLightsUpUnlessAnotherFlatEditHasTheFocus) {
  plat::SetActiveWindowForTesting([] { return true; });
  QWidget window;
  window.resize(300, 100);
  auto* a = new TFlatEdit(&window);
  auto* b = new TFlatEdit(&window);
  auto* plain = new QLineEdit(&window);
  b->move(0, 30);
  plain->move(0, 60);
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);

  Hover(a, QPoint(5, 5));
  EXPECT_TRUE(a->Hovered());
  // Focus in a plain QLineEdit does not stop the hover from showing the focused colour.
  plain->setFocus();
  EXPECT_EQ(a->FaceColor(), a->ColorFocused());
  // Once another flat edit holds the focus, the hovered edit shows its flat colour.
  b->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), b);
  EXPECT_EQ(a->FaceColor(), a->ColorFlat());
  // Moves outside (as Qt sends them while a button is held) end the hover.
  Drag(a, QPoint(-5, 40));
  EXPECT_FALSE(a->Hovered());
  plat::SetActiveWindowForTesting(nullptr);
}

TEST(FlatEdit, KeyPressHandlerCanDropCharacters) {
  TFlatEdit edit;
  // Setting key to 0 drops the character, so 'x' never reaches the text.
  edit.OnKeyPress = [](QObject*, char& key) {
    if (key == 'x') key = 0;
  };
  Key(&edit, Qt::Key_A, "a");
  Key(&edit, Qt::Key_X, "x");
  Key(&edit, Qt::Key_B, "b");
  EXPECT_EQ(edit.Text(), "ab");
}

TEST(FlatEdit, AThrowingHandlerIsReportedNotPassedToTheEventLoop) {
  plat::RecordingMessageService messages;
  plat::ScopedMessageService scoped(&messages);
  TFlatEdit edit;
  // The exception's text reaches the message service, and the key it came with is not inserted.
  edit.OnKeyPress = [](QObject*, char&) { throw std::runtime_error("bad key"); };
  Key(&edit, Qt::Key_A, "a");
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"bad key"});
  EXPECT_EQ(edit.Text(), "");
}
