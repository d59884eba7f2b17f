/*
 * Checks the cursor registry and named cursor resources. Numbers registered with SetScreenCursor
 * answer their entry, while built-in numbers answer themselves and ignore re-registration.
 * CursorResource gives a named cursor with its hot spot and answers empty for unknown names.
 */
#include <gtest/gtest.h>

#include "platform/draw/Cursors.h"

using namespace plat;

TEST(Cursors, RegisteredIdsAnswerTheirEntryAndBuiltInsThemselves) {
  // The registry is shared, so 1234 must be unregistered before this test sets it.
  EXPECT_FALSE(ScreenCursor(1234).has_value());
  SetScreenCursor(1234, TScreenCursor{crHandPoint, {}, {}});
  EXPECT_EQ(ScreenCursor(1234)->Shape, crHandPoint);
  EXPECT_EQ(ScreenCursor(crIBeam)->Shape, crIBeam);
  // Built-in numbers cannot be replaced.
  SetScreenCursor(crIBeam, TScreenCursor{crHandPoint, {}, {}});
  EXPECT_EQ(ScreenCursor(crIBeam)->Shape, crIBeam);

  auto flip = CursorResource("RD_FLIPARROW_CURSOR");
  ASSERT_TRUE(flip.has_value());
  EXPECT_EQ(flip->Resource, "RD_FLIPARROW_CURSOR");
  EXPECT_EQ(flip->HotSpot, TPoint(15, 0));
  EXPECT_TRUE(CursorResource("RD_JUMP_CURSOR").has_value());
  // The preview's magnifiers point with the centre of the lens.
  for (const char* name : {"RD_ZOOMIN_CURSOR", "RD_ZOOMOUT_CURSOR"}) {
    auto zoom = CursorResource(name);
    ASSERT_TRUE(zoom.has_value()) << name;
    EXPECT_EQ(zoom->HotSpot, TPoint(6, 6));
  }
  EXPECT_FALSE(CursorResource("NoSuchCursor").has_value());
}
