// Base64 of the punch exchange.
#include <gtest/gtest.h>

#include <string>

#include "common/Base64.h"

// Each case is checked in both directions, so the encoder's padding must be what the decoder
// accepts. The last case covers '+', '/' and a zero byte, which is why that string is built with
// an explicit length of 3.
TEST(Base64Test, StandardVectors) {
  const struct {
    std::string bytes, text;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"foobar", "Zm9vYmFy"},
               {std::string("\xFB\xFF\x00", 3), "+/8A"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64EncodeMime(c.bytes), c.text);
    EXPECT_EQ(Base64Decode(c.text), c.bytes);
  }
}

TEST(Base64Test, MimeLinesOf76) {
  // 57 bytes are 19 groups of three, which encode to 19 × 4 = 76 characters: exactly one full line
  // with no break.
  const std::string e57 = Base64EncodeMime(std::string(57, 'a'));  // exactly 76 characters
  EXPECT_EQ(e57.size(), 76u);
  EXPECT_EQ(e57.find('\r'), std::string::npos);

  // One more byte spills into a second line: a CRLF, then "YQ==" for the single byte.
  const std::string e58 = Base64EncodeMime(std::string(58, 'a'));
  ASSERT_EQ(e58.size(), 76u + 2 + 4);
  EXPECT_EQ(e58.substr(76, 2), "\r\n");
  EXPECT_EQ(e58.substr(78), "YQ==");

  // 114 bytes fill two lines of 76, so a break goes between them but none is added at the end.
  const std::string e114 = Base64EncodeMime(std::string(114, 'a'));  // two full lines, no break after the last
  EXPECT_EQ(e114.size(), 76u + 2 + 76);
  EXPECT_EQ(e114.substr(76, 2), "\r\n");
  EXPECT_NE(e114.back(), '\n');
}

TEST(Base64Test, RoundTripsAcrossLineBreaks) {
  // Lengths step by 7 from 0 to 196, so they meet every remainder mod 3 and cross one and two line
  // breaks.
  for (size_t n = 0; n <= 200; n += 7) {
    std::string bytes;
    for (size_t i = 0; i < n; ++i) bytes += char((i * 37 + n) & 0xFF);
    EXPECT_EQ(Base64Decode(Base64EncodeMime(bytes)), bytes) << n;
  }
}

TEST(Base64Test, DecodingSkipsCharactersOutsideTheAlphabet) {
  EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy"), "foobar");
  // Spaces, tabs, punctuation and a byte above 0x7F are all skipped, leaving only alphabet
  // characters to decode.
  EXPECT_EQ(Base64Decode(" Z*m-9.v Y\tm\x80"
                         "Fy!"),
            "foobar");
  EXPECT_EQ(Base64Decode("Zm8"), "fo");     // no padding
  // A lone final character holds only 6 bits, fewer than one byte, so it yields nothing.
  EXPECT_EQ(Base64Decode("Zm9vY"), "foo");  // a lone last character gives nothing
  EXPECT_EQ(Base64Decode("===\r\n"), "");
}
