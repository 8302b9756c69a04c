#include "tools/text/text_encoding.h"

#include <gtest/gtest.h>

namespace lorvena {
namespace {

// Names typed on a UTF-8 command line must come out byte for byte as the
// installer writes them, or not at all.
TEST(TextEncoding, ExactWindows1252FromUtf8) {
  struct Case {
    std::string utf8;
    std::optional<std::string> cp1252;
    bool well_formed = true;  // as UTF-8,, whether or not Windows-1252 holds it
  };
  const std::vector<Case> cases = {
      {"LORVENA PF", "LORVENA PF"},
      {"CITT\xC3\x80", "CITT\xC0"},          // À
      {"\xE2\x82\xAC 5", "\x80 5"},          // the euro sign lives at 0x80
      {"\xC5\x93uvre", "\x9Cuvre"},          // œ
      {"\xC3\xBF", "\xFF"},                  // ÿ
      {"\xC5\x82", std::nullopt},            // ł: no Windows-1252 byte
      {"\xC2\x81", std::nullopt},            // U+0081: a byte Windows-1252 leaves unused
      {"\xF0\x9F\x9A\x82", std::nullopt},    // a character beyond the BMP
      {"CITT\xC0", std::nullopt, false},            // already Windows-1252: not UTF-8
      {"\xC3", std::nullopt, false},                // cut short
      {"\xC0\x80", std::nullopt, false},            // overlong
      {"\xED\xA0\x80", std::nullopt, false},        // a surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(exact_1252_from_utf8(c.utf8), c.cp1252) << ::testing::PrintToString(c.utf8);
    EXPECT_EQ(is_utf8(c.utf8), c.well_formed) << ::testing::PrintToString(c.utf8);
    if (c.cp1252) {
      EXPECT_EQ(utf8_from_1252(*c.cp1252), c.utf8);
    }
  }
}

// A name printed on a terminal shows its control characters (C0, DEL, C1)
// as escapes; a JSON string literal of it reads back as the name.
TEST(TextEncoding, ControlCharactersShownAsEscapes) {
  struct Case {
    std::string utf8, visible, json;
  } cases[] = {
      {"Costa", "Costa", "\"Costa\""},
      {"Costa\r\n  FORGED\x1b[31m RED\x07", "Costa\\x0d\\x0a  FORGED\\x1b[31m RED\\x07",
       "\"Costa\\u000d\\u000a  FORGED\\u001b[31m RED\\u0007\""},
      {"a\tb\x7f", "a\\x09b\\x7f", "\"a\\u0009b\\u007f\""},
      {"\xC2\x9B" "2J \xC2\xA0\xC3\xA0", "\\x9b" "2J \xC2\xA0\xC3\xA0", "\"\\u009b" "2J \xC2\xA0\xC3\xA0\""},  // CSI as C1; NBSP, à stay
      {"say \"x\" \\ \xC2", "say \"x\" \\ \xC2", "\"say \\\"x\\\" \\\\ \xC2\""},  // a lone lead byte is no control
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visible_controls(c.utf8), c.visible) << ::testing::PrintToString(c.utf8);
    EXPECT_EQ(json_string(c.utf8), c.json) << ::testing::PrintToString(c.utf8);
  }
}

}  // namespace
}  // namespace lorvena
