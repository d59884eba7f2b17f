#include <gtest/gtest.h>

#include "platform/core/Ansi.h"

TEST(Ansi, EveryByteRoundTrips) {
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(plat::QStringToAnsi(plat::AnsiToQString(all)), all);
  EXPECT_EQ(plat::AnsiToQString("\x80").at(0).unicode(), 0x20AC);
  EXPECT_EQ(plat::QStringToAnsi(QString::fromUtf8("\xE2\x82\xAC\xE4\xB8\x80")), std::string("\x80?"));
}
