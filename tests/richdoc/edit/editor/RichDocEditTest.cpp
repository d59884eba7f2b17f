// The editor control: keys, characters, undo and redo, the change guard and
// its notifications.
#include <gtest/gtest.h>

#include "tests/richdoc/edit/editor/EditorTestSupport.h"

namespace richdoc {
namespace {

using editortest::TEditorFixture;

TEST(RichDocEditTest, TypesCharactersAtTheCaret) {
  TEditorFixture f;
  f.Load("^\"Hello\"", 0, 6);
  int changes = 0;
  f.Ed().OnChange = [&](QObject*) { ++changes; };
  f.Type(" world");
  EXPECT_EQ(f.Doc(), "^\"Hello world\"");
  EXPECT_TRUE(f.Ed().Modified());
  EXPECT_EQ(changes, 6);
}

}  // namespace
}  // namespace richdoc
