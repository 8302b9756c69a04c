// `scenario_tool fmt`: the compiled bytes before and after are the same (the
// example, the installer's pair, generated lines), a second fmt changes
// nothing, records are written one way while comments and odd lines stay,
// UTF-8 is converted or refused with its place, and --check only reports.
#include "tools/authoring/format_pair.h"

#include <gtest/gtest.h>

#include <iostream>

#include "compiler/packing.h"
#include "descriptions/dati_linea.h"
#include "descriptions/dati_treno.h"
#include "disk/file_names.h"
#include "disk/scratch_dir.h"
#include "disk/system_disk.h"
#include "testing/example_pair.h"
#include "testing/scenario_generator.h"
#include "testing/test_files.h"
#include "testing/tool_run.h"
#include "tools/analysis/author_compile.h"

namespace lorvena {
namespace {

using testing::tool;

// Every compiled byte of a pair, with the error it ends with.
std::string compiled(const PairTexts& p, bool plan) {
  // The pair is compiled in memory under the fixed name RIPA and train 77, so two calls differ
  // only by the texts given; the plan flag decides whether the plan is built at all.
  CompileResult r = compile_texts({".", "RIPA", "77", plan, std::nullopt}, p.line, p.train);
  // The error code comes first and a "|" closes the fatal text, so a string that starts "0|" means
  // code 0 with no fatal message. The track bytes and then the table bytes follow, so a changed
  // error or any changed byte makes two strings differ.
  std::string bytes = std::to_string(r.model.err_code) + r.fatal + "|" + track_bytes(r.model) + table_bytes(r.model);
  // The plan's bytes arrive in pieces through the callback and are appended only when the plan was
  // asked for.
  if (plan) pack_plan(r.model.profile, [&](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

// The same RIPA and 77 as compiled() uses, so the formatted texts are judged under the same names;
// only the texts are kept.
PairTexts formatted(const PairTexts& p) {
  return format_pair("RIPA", "77", p).texts;
}

// Five pairs: the hand-written example, the pair the installer writes, and three generated
// scenarios of growing length.
std::vector<std::pair<std::string, PairTexts>> pairs() {
  std::vector<std::pair<std::string, PairTexts>> list;
  std::filesystem::path ex = testing::examples_dir();
  list.push_back({"example", {testing::read_bytes(ex / line_description_name(testing::kExampleName)),
                              testing::read_bytes(ex / train_description_name(testing::kExampleName,
                                                                              testing::kExampleTrain))}});
  // The scratch directory lasts only for this call, so the installer's two files are read into the
  // list before it goes away.
  ScratchDir dir;
  SystemDisk disk;
  dati_linea(disk, dir.path(), "RIPA");
  dati_treno(disk, dir.path(), "RIPA", "77");
  list.push_back({"installer", {testing::read_bytes(dir / line_description_name("RIPA")),
                                testing::read_bytes(dir / train_description_name("RIPA", "77"))}});
  // The shortest line the generator makes, then 20000 and 120000, so both a minimal pair and long
  // runs of records are formatted.
  for (int32_t length : {testing::kShortestGeneratedLine, 20000, 120000}) {
    testing::GeneratedScenario g = testing::generate_scenario(length);
    list.push_back({"generated " + std::to_string(length), {g.line, g.train}});
  }
  return list;
}

// True only when every LF follows a CR, every CR is followed by an LF, and the text ends in CR LF.
// For example, "a\r\nb" fails for lacking a final CR LF, and "a\n" fails at its LF.
bool only_crlf(const std::string& text) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) return false;
    if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')) return false;
  }
  // An empty text counts as not CR LF, so formatting a pair to nothing would fail the check.
  return !text.empty() && text.ends_with("\r\n");
}

TEST(FormatPair, CompiledBytesStayTheSameAndASecondFormatChangesNothing) {
  // Every pair goes through the same four checks: same compiled bytes with and without the plan, a
  // second format that changes nothing, and CR LF line ends throughout.
  for (const auto& [name, original] : pairs()) {
    PairTexts once = formatted(original);
    for (bool plan : {true, false})
      EXPECT_TRUE(compiled(once, plan) == compiled(original, plan)) << name << " plan " << plan;
    // Formatting the formatted texts again must give back exactly the same texts.
    PairTexts twice = formatted(once);
    EXPECT_EQ(twice.line, once.line) << name;
    EXPECT_EQ(twice.train, once.train) << name;
    EXPECT_TRUE(only_crlf(once.line) && only_crlf(once.train)) << name;
    // The hand-written example is aligned loosely: formatting changes it.
    if (name == "example") {
      // Without this check, a format_pair that returned its input unchanged would pass every check
      // above.
      EXPECT_NE(once.line, original.line);
    }
  }
}

// The compile fuzzer's seeds: each pair that compiles without an error is
// formatted to the same compiled bytes, and a second format changes nothing;
// a pair with an error is refused.
TEST(FormatPair, TheFuzzCorpusIsFormattedOrRefused) {
  // From tools/authoring/format_pair_test.cpp, three parent_path calls climb to the source root,
  // and fuzz/corpus is found under it.
  std::filesystem::path corpus = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz/corpus";
  int clean = 0, refused = 0;
  for (const auto& f : std::filesystem::directory_iterator(corpus)) {
    std::string input = testing::read_bytes(f.path());
    // The search starts at index 1 because byte 0 is not part of either text; the line text runs
    // from byte 1 up to the first NUL after it.
    size_t nul = input.find('\0', 1);
    // Seeds that are empty, that have either bit of mask 6 set in their first byte, or that have
    // no NUL separator are skipped and counted nowhere.
    if (input.empty() || (input[0] & 6) != 0 || nul == std::string::npos) continue;
    // For the seed "Xab\0cd", nul is 3, so the line is "ab" (substr(1, 2)) and the train is "cd".
    PairTexts pair{input.substr(1, nul - 1), input.substr(nul + 1)};
    std::string before = compiled(pair, true);
    // Following compiled()'s layout, any other start means an error code or a fatal message, and
    // format_pair must then throw FormatRefused.
    if (!before.starts_with("0|")) {
      EXPECT_THROW(formatted(pair), FormatRefused) << f.path().filename();
      ++refused;
      continue;
    }
    PairTexts once = formatted(pair);
    EXPECT_TRUE(compiled(once, true) == before) << f.path().filename();
    PairTexts twice = formatted(once);
    EXPECT_TRUE(twice.line == once.line && twice.train == once.train) << f.path().filename();
    ++clean;
  }
  // Both counts must be above zero, so a missing or emptied corpus, or one with no refused seed,
  // fails instead of passing on nothing.
  EXPECT_GT(clean, 0);
  EXPECT_GT(refused, 0);
  std::cout << "fuzz corpus: " << clean << " formatted, " << refused << " refused\n";
}

TEST(FormatPair, WritesRecordsOneWayAndKeepsEveryOtherLine) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  const std::string head = "[generale]\r\nlunghezza percorso,  5000\r\n[curve]\r\n";
  // In the pendenze case, the run's widest numbers are 1500 and 12, so each field gets two blanks
  // plus padding to 4 and to 2 ("     0", "   0"). The comment line does not end the run, while
  // [montagne] starts a new one, and there "4000, -8" aligns alone.
  const Case cases[] = {
      {"keyword spelling", "[generale]\nLunghezza  Percorso,5000\n", "[generale]\r\nlunghezza percorso,  5000\r\n"},
      {"a curve's side and class as read", head + "Curva Sinistra 5 e 2,100,200\r\n",
       head + "curvas2,  100,  200\r\n"},
      {"a run aligned across a comment, up to a header",
       head + "[pendenze]\r\npendenza,0,0\r\n-- steeper, now\r\npendenza , 1500 ,12\r\n[montagne]\r\npendenza, 4000, -8\r\n",
       head + "[pendenze]\r\npendenza,     0,   0\r\n-- steeper, now\r\npendenza,  1500,  12\r\n[montagne]\r\n"
              "pendenza,  4000,  -8\r\n"},
      {"comments, blank lines and LF or CR alone", "-- first  \n\n[generale]\rlunghezza percorso, 5000\n",
       "-- first  \r\n\r\n[generale]\r\nlunghezza percorso,  5000\r\n"},
      {"a record spanning lines stays", head + "[pendenze]\r\npendenza, 100\r\n 5\r\n",
       head + "[pendenze]\r\npendenza, 100\r\n 5\r\n"},
      {"an extra field keeps its line", head + "[pendenze]\r\npendenza, 100, 5, 7\r\n",
       head + "[pendenze]\r\npendenza, 100, 5, 7\r\n"},
      {"a quoted sign text stays as written", head + "[indicazioni]\r\ncartello_indicatore,2950,  \"(A, B)( C )\"  \r\n",
       head + "[indicazioni]\r\ncartello_indicatore,  2950,  \"(A, B)( C )\"\r\n"},
      {"empty number fields stay empty", head + "[cartelli]\r\nindicatori_vmax, 500, 60,70,75,0, , , ,0\r\n",
       head + "[cartelli]\r\nindicatori_vmax,  500,  60,  70,  75,  0,  ,  ,  ,  0\r\n"},
  };
  // Every case in the table is formatted with the flag true.
  for (const Case& c : cases) EXPECT_EQ(format_description(c.in, true), c.out) << c.what;
  // With the flag false, orologio's blank-separated "8   12    30" becomes three comma fields, and
  // the blanks after PIANELLO are dropped.
  EXPECT_EQ(format_description("[generale]\r\norologio,  8   12    30\r\nstazione,1000,12,300,0,0,0,1,1,0,4,1,1,1,8,15,0,  "
                               "PIANELLO  \r\n",
                               false),
            "[generale]\r\norologio,  8,  12,  30\r\nstazione,  1000,  12,  300,  0,  0,  0,  1,  1,  0,  4,  1,  1,  1,  "
            "8,  15,  0,  PIANELLO\r\n");
}

TEST(FormatPair, ConvertsUtf8ExactlyAndRefusesACharacterWindows1252CannotHold) {
  // The byte order mark is dropped, and each multi-byte UTF-8 character becomes its single
  // Windows-1252 byte.
  EXPECT_EQ(description_1252("\xEF\xBB\xBF-- Citt\xC3\xA0 \xE2\x82\xAC\r\n", "f"), "-- Citt\xE0 \x80\r\n");
  EXPECT_EQ(description_1252("-- Citt\xE0\r\n", "f"), "-- Citt\xE0\r\n");  // Windows-1252 already
  try {
    description_1252("[generale]\r\n-- \xC5\x81" "od\xC5\xBA\r\n", "X_linea.txt");
    // Reached only if description_1252 returned, which turns a missing refusal into a failure.
    ADD_FAILURE() << "no refusal";
  } catch (const FormatRefused& e) {
    EXPECT_NE(std::string(e.what()).find("X_linea.txt, line 2, column 4: '\xC5\x81' (U+0141)"), std::string::npos)
        << e.what();
  }
}

// The example pair copied into a scratch directory, its train's station
// names in UTF-8 when `utf8` is given.
struct ExampleCopy {
  // dir must stay the first member: line and train are built from it in declaration order, so
  // moving it below them would read an unbuilt directory.
  ScratchDir dir;
  std::filesystem::path line = dir / line_description_name("VALDORNO");
  std::filesystem::path train = dir / train_description_name("VALDORNO", "2417");
  explicit ExampleCopy(const std::string& replace_costalunga = "") {
    std::filesystem::path ex = testing::examples_dir();
    testing::write_bytes(line, testing::read_bytes(ex / line_description_name("VALDORNO")));
    std::string t = testing::read_bytes(ex / train_description_name("VALDORNO", "2417"));
    // Only the first "Costalunga" in the train text is replaced; 10 is that word's length.
    if (!replace_costalunga.empty()) t.replace(t.find("Costalunga"), 10, replace_costalunga);
    testing::write_bytes(train, t);
  }
  testing::ToolRun fmt(bool check) {
    // The three-word form of fmt with the copy's directory, so paths in the output match copy.line
    // and copy.train.
    std::vector<std::string> args = {"fmt", dir.path().string(), "VALDORNO", "2417"};
    if (check) args.push_back("--check");
    return tool(args);
  }
};

TEST(FormatPair, CheckReportsWithoutWritingAndFmtWritesOnce) {
  // Costalunga becomes a UTF-8 station name, so converting the file also changes a compiled name.
  ExampleCopy copy("Citt\xC3\xA0");
  std::string before = testing::read_bytes(copy.train);
  testing::ToolRun check = copy.fmt(true);
  // --check reports a change with status 1 and must leave the bytes as they were.
  EXPECT_EQ(check.status, 1) << check.err;
  EXPECT_NE(check.out.find("would convert: " + copy.train.string() + " (from UTF-8; the compiled names change)"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(testing::read_bytes(copy.train), before);
  testing::ToolRun run = copy.fmt(false);
  // Without --check, the same change is written and the status is 0.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("formatted: " + copy.train.string() + " (converted from UTF-8; the compiled names change)"),
            std::string::npos)
      << run.out;
  std::string after = testing::read_bytes(copy.train);
  // The name is now one Windows-1252 byte followed by CR LF.
  EXPECT_NE(after.find("Citt\xE0\r\n"), std::string::npos);
  // After one fmt, a second check finds nothing to do: status 0 and no "would change".
  testing::ToolRun again = copy.fmt(true);
  EXPECT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_EQ(again.out.find("would change"), std::string::npos) << again.out;
}

// A UTF-8 comment converts without changing a compiled byte: told apart
// from a conversion that renames.
TEST(FormatPair, AConversionThatKeepsTheNamesSaysSo) {
  // The name stays Costalunga, and the UTF-8 text sits only in a new comment line, so no compiled
  // byte changes.
  ExampleCopy copy("Costalunga\r\n-- citt\xC3\xA0 vecchia");
  testing::ToolRun check = copy.fmt(true);
  EXPECT_EQ(check.status, 1) << check.err;
  // The expected text ends at "(from UTF-8)" followed by a newline, which rules out the "; the
  // compiled names change" suffix.
  EXPECT_NE(check.out.find("would convert: " + copy.train.string() + " (from UTF-8)\n"), std::string::npos) << check.out;
}

TEST(FormatPair, RefusesAPairWithAnErrorOrAnUnconvertibleCharacterAndWritesNothing) {
  struct Case {
    std::string station;
    std::string message;
  };
  // A station record with "x" for its chainage: error 25 stops the reading.
  // "Łódź" has a letter Windows-1252 has no byte for. A quoted name holding
  // a lone LF would hold CR LF once every line ends alike: another name.
  const Case cases[] = {{"Costalunga\r\nstazione, x", "the pair compiles with error 25"},
                        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "(U+0141) has no Windows-1252 form"},
                        {"\"Costa\nlunga\"", "formatting would change the table"}};
  // Each refusal is tried both with and without --check: status 2, the message on standard error,
  // and both files left byte for byte as read.
  for (const Case& c : cases) {
    ExampleCopy copy(c.station);
    std::string line = testing::read_bytes(copy.line), train = testing::read_bytes(copy.train);
    for (bool check : {false, true}) {
      testing::ToolRun run = copy.fmt(check);
      EXPECT_EQ(run.status, 2) << c.message;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(testing::read_bytes(copy.line), line);
    EXPECT_EQ(testing::read_bytes(copy.train), train);
  }
}

}  // namespace
}  // namespace lorvena
