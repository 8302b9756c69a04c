/*
 * Checks source_excerpt against a table of lines and columns. It checks diagnostics_text on which
 * diagnostics get an excerpt and when they are coloured. It checks use_colour and colour_choice on
 * the colour setting. Table cases run under SCOPED_TRACE, so a failure names its case.
 */
#include "tools/diagnosing/source_excerpt.h"

#include <gtest/gtest.h>

#include "tools/diagnosing/diagnostic_output.h"
#include "tools/text/terminal_colour.h"

namespace lorvena {
namespace {

// Columns count 1-based bytes. In 'segnale,    2400,   2, 4', column 13 is the '2' of 2400, so the
// caret line holds the leading space and 12 more before '^~~~', four bytes for the field.
TEST(SourceExcerpt, TheCaretStandsUnderTheFieldWhateverTheLine) {
  struct {
    const char* what;
    std::string text;
    int64_t line, column;
    std::string expected;
  } cases[] = {
      {"a number in the middle", "[segnali]\r\nsegnale,    2400,   2, 4\r\n", 2, 13,
       " segnale,    2400,   2, 4\n             ^~~~\n"},
      {"the last field, blanks after it left out", "velocita, 0,   93  \n", 1, 16, " velocita, 0,   93  \n                ^~\n"},
      {"a one-character field, blanks after it left out", "sabbia, 7   , 1\n", 1, 9, " sabbia, 7   , 1\n         ^\n"},
      {"tabs copied, so any tab width lines up", "segnale,\t2400,\t2\n", 1, 10, " segnale,\t2400,\t2\n         \t^~~~\n"},
      {"CR line ends", "a\rb, 7\r", 2, 4, " b, 7\n    ^\n"},
      {"Windows-1252 shown as UTF-8", "stazione, 0, Citt\xE0\n", 1, 14, " stazione, 0, Citt\xC3\xA0\n              ^~~~~\n"},
      {"control bytes shown as '?'", "x, \x1b[2J\x9d, 1\n", 1, 4, " x, ?[2J?, 1\n    ^~~~~\n"},
      {"a column past the line's end", "sabbia,\n", 1, 20, " sabbia,\n        ^\n"},
      {"no such line", "one line\n", 5, 1, ""},
      {"a long line shown around its field", "curvad4, 1225, 300," + std::string(300, ' ') + "curvas3, 7, 8\n", 1, 320,
       " ..." + std::string(40, ' ') + "curvas3, 7, 8\n    " + std::string(40, ' ') + "^~~~~~~\n"},
      {"a long line cut after its field", "x, " + std::string(400, '1') + ", 2\n", 1, 4,
       " x, " + std::string(157, '1') + "...\n    ^" + std::string(156, '~') + "\n"},
  };
  // In the first long-line case the field starts at byte 319 and is shown from 40 bytes before it,
  // after '...'. In the 406-byte line, the field starts at byte 3 and the line is cut at 160
  // bytes, so 157 ones stay and the tildes stop at the cut.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(source_excerpt(c.text, c.line, c.column, false), c.expected);
  }
}

// Only d/T-.txt is in sources, so only its line-2 error gets an excerpt. The warning in
// d/other.txt gets none, and the line-0 note prints with its file alone. Notes do not enter the
// closing count.
TEST(SourceExcerpt, DiagnosticsGetTheirLineOnlyFromTheirOwnFileAndColourOnlyWhenAsked) {
  std::string train = "[generale]\nsabbia,    x\n";
  std::vector<Diagnostic> list = {
      {Severity::kError, DiagnosticCode::compile_error(25), "d/T-.txt", 2, 12, "sabbia, 'x' is not a number"},
      {Severity::kWarning, Check::kNoGeneral, "d/other.txt", 1, 1, "no [generale] header"},
      {Severity::kNote, {}, "d/T-.txt", 0, 0, "the whole file"},
  };
  SourceTexts sources = {{"d/T-.txt", train}};
  EXPECT_EQ(diagnostics_text(list, sources, false),
            "d/T-.txt:2:12: error: sabbia, 'x' is not a number [E25]\n"
            " sabbia,    x\n"
            "            ^\n"
            "d/other.txt:1:1: warning: no [generale] header [W-no-general]\n"
            "d/T-.txt: note: the whole file\n"
            "1 error, 1 warning\n");
  EXPECT_EQ(diagnostics_text(list, sources, true),
            "\x1b[1md/T-.txt:2:12:\x1b[0m \x1b[1;31merror:\x1b[0m sabbia, 'x' is not a number [\x1b[1;31mE25\x1b[0m]\n"
            " sabbia,    x\n"
            " \x1b[1;32m           ^\x1b[0m\n"
            "\x1b[1md/other.txt:1:1:\x1b[0m \x1b[1;35mwarning:\x1b[0m no [generale] header "
            "[\x1b[1;35mW-no-general\x1b[0m]\n"
            "\x1b[1md/T-.txt:\x1b[0m \x1b[1;36mnote:\x1b[0m the whole file\n"
            "1 error, 1 warning\n");
}

// The cases expect the following. Always colours even with NO_COLOR set and without a terminal.
// Never stays plain on a terminal. Auto colours only a terminal without NO_COLOR. colour_choice
// rejects 'yes'.
TEST(TerminalColour, AutoColoursATerminalUnlessNoColorIsSet) {
  struct {
    ColourChoice choice;
    bool terminal, no_color, coloured;
  } cases[] = {
      {ColourChoice::kAuto, true, false, true},    {ColourChoice::kAuto, false, false, false},
      {ColourChoice::kAuto, true, true, false},    {ColourChoice::kAlways, false, true, true},
      {ColourChoice::kNever, true, false, false},
  };
  for (const auto& c : cases) {
    Terminal t{c.terminal, c.terminal, c.no_color};
    EXPECT_EQ(use_colour(c.choice, c.terminal, t), c.coloured)
        << static_cast<int>(c.choice) << " terminal " << c.terminal << " NO_COLOR " << c.no_color;
  }
  EXPECT_EQ(colour_choice("always"), ColourChoice::kAlways);
  EXPECT_EQ(colour_choice("yes"), std::nullopt);
}

}  // namespace
}  // namespace lorvena
