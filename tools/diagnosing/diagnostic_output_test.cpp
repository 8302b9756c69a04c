/*
 * Tests the text and JSON forms of diagnostic lists. They cover one line per diagnostic with the
 * closing counts, the cap on repeats of one kind with its "more" note, escaping of control
 * characters in file names and messages, and nulls in JSON for unplaced diagnostics.
 */
#include "tools/diagnosing/diagnostic_output.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace lorvena {
namespace {

// Compile error 16 prints its code as E16 in the expected text.
Diagnostic error_at(int64_t line) { return {Severity::kError, DiagnosticCode::compile_error(16), "a/B_linea.txt", line, 3, "taken"}; }
Diagnostic warning() { return {Severity::kWarning, Check::kRange, "B_1-.txt", 7, 1, "too far"}; }
Diagnostic note() { return {Severity::kNote, DiagnosticCode::compile_error(16), "a/B_linea.txt", 2, 1, "the other one"}; }

TEST(Diagnostics, OneLineEachThenTheCountsInWords) {
  struct {
    std::vector<Diagnostic> list;
    std::string text;
  } cases[] = {
      {{}, "0 errors, 0 warnings\n"},
      {{error_at(5)}, "a/B_linea.txt:5:3: error: taken [E16]\n1 error, 0 warnings\n"},
      {{warning()}, "B_1-.txt:7:1: warning: too far [W-range]\n0 errors, 1 warning\n"},
      {{error_at(5), note(), error_at(9), warning(), warning()},
       "a/B_linea.txt:5:3: error: taken [E16]\n"
       "a/B_linea.txt:2:1: note: the other one [E16]\n"
       "a/B_linea.txt:9:3: error: taken [E16]\n"
       "B_1-.txt:7:1: warning: too far [W-range]\n"
       "B_1-.txt:7:1: warning: too far [W-range]\n"
       "2 errors, 2 warnings\n"},
      // A whole file, and no file at all.
      {{{Severity::kError, DiagnosticCode::compile_error(102), "B_linea.txt", 0, 0, "no header"}, {Severity::kNote, {}, "", 0, 0, "stopped"}},
       "B_linea.txt: error: no header [E102]\nnote: stopped\n1 error, 0 warnings\n"},
  };
  // The cases cover: an empty list, which prints only the counts; a note printed where it stands
  // and left out of the counts; a file-only place; and a diagnostic with no file at all.
  for (const auto& c : cases) EXPECT_EQ(diagnostics_text(c.list), c.text);
}

// Past kShownAlike diagnostics of one code in one file, the text tells how
// many more there are, once, after the last one shown; other codes and
// files count apart, and the closing counts hold them all.
TEST(Diagnostics, RepeatsOfOneKindAreCountedNotPrinted) {
  std::vector<Diagnostic> list;
  // Gives 3860 warning-and-note pairs of one kind. After the first 20 pairs, 3840 remain, which
  // the note prints as "3,840".
  for (int i = 0; i < 3860; ++i) {
    list.push_back({Severity::kWarning, Check::kOrder, "a_linea.txt", 1, 1 + i, "out of order"});
    list.push_back({Severity::kNote, Check::kOrder, "a_linea.txt", 1, 1 + i, "the one before"});
  }
  // One over the cap, so this kind ends in "and 1 more like it".
  for (int i = 0; i < kShownAlike + 1; ++i) list.push_back({Severity::kWarning, Check::kRange, "a_linea.txt", 2, 1, "far"});
  // The same code in another file is a separate kind, so it prints even though W-order is past its
  // cap.
  list.push_back({Severity::kWarning, Check::kOrder, "b_1-.txt", 3, 1, "out of order"});
  std::string text = diagnostics_text(list);
  auto count = [&text](const std::string& what) {
    size_t n = 0;
    // Steps by one past each hit, so overlapping matches count too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // Twenty warnings and their twenty notes are printed, which is 40 lines starting with this
  // place.
  EXPECT_EQ(count("a_linea.txt:1:"), size_t(2 * kShownAlike));  // each with its note
  EXPECT_EQ(count("a_linea.txt:2:1:"), size_t(kShownAlike));
  EXPECT_EQ(count("b_1-.txt:3:1:"), 1u);
  // The "more" note comes right after the 20th pair's note. The hidden pairs print nothing, so the
  // next kind follows directly.
  EXPECT_NE(text.find("a_linea.txt:1:20: warning: out of order [W-order]\n"
                      "a_linea.txt:1:20: note: the one before [W-order]\n"
                      "a_linea.txt: note: and 3,840 more like it [W-order]\n"
                      "a_linea.txt:2:1: warning: far [W-range]\n"),
            std::string::npos)
      << text.substr(0, 2000);
  EXPECT_NE(text.find("a_linea.txt: note: and 1 more like it [W-range]\n"), std::string::npos);
  // 3860 + 21 + 1 warnings, with none of the notes counted.
  EXPECT_TRUE(text.ends_with("0 errors, 3882 warnings\n"));
}

// A message or a file name cannot drive the terminal or forge a line.
TEST(Diagnostics, ControlCharactersInTextShowAsEscapes) {
  Diagnostic d{Severity::kError, DiagnosticCode::compile_error(16), "a\x1b[2J/B_linea.txt", 5, 3,
               "stazione 'Costa\r\nB_linea.txt:9:1: error: FORGED\x1b[31m\x07'"};
  // The CR and LF become \x0d\x0a, so the forged "B_linea.txt:9:1" stays inside the one real line.
  EXPECT_EQ(diagnostics_text({d}),
            "a\\x1b[2J/B_linea.txt:5:3: error: stazione 'Costa\\x0d\\x0aB_linea.txt:9:1: error: FORGED\\x1b[31m\\x07' "
            "[E16]\n1 error, 0 warnings\n");
}

TEST(Diagnostics, JsonListsEachWithItsPlaceOrNull) {
  std::vector<Diagnostic> list = {error_at(5), {Severity::kWarning, Check::kEncoding, "", 0, 0, "say \"Citt\xC3\xA0\"\t"}};
  EXPECT_EQ(nlohmann::json::parse(diagnostics_json(list)),
            nlohmann::json::parse(
                "[{\"file\": \"a/B_linea.txt\", \"line\": 5, \"column\": 3, \"severity\": \"error\", \"code\": \"E16\", "
                "\"message\": \"taken\"}, "
                "{\"file\": null, \"line\": null, \"column\": null, \"severity\": \"warning\", \"code\": \"W-encoding\", "
                "\"message\": \"say \\\"Citt\xC3\xA0\\\"\\u0009\"}]"));
  EXPECT_EQ(diagnostics_json({}), "[]");
}

}  // namespace
}  // namespace lorvena
