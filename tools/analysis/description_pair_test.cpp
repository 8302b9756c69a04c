/*
 * Checks the naming rule on bare names through a table of cases. It then builds a small in-memory
 * folder and checks which pairs pairs_in lists and which pair pair_of picks from either file, with
 * open files stood for by lambdas.
 */
#include "tools/analysis/description_pair.h"

#include <gtest/gtest.h>

#include "disk/file_system.h"
#include "disk/memory_disk.h"

namespace lorvena {
namespace {

using Splits = std::vector<std::pair<std::string, std::string>>;

TEST(DescriptionPair, OneNamingRuleTellsTheKindAndTheParts) {
  struct {
    const char* file;
    DescriptionKind kind;
    std::optional<std::string> line_name;
    // The expected splits, with the split at the last '_' first, and empty where the name is no
    // train description.
    Splits splits;
  } cases[] = {
      {"VALDORNO_linea.txt", DescriptionKind::kLine, "VALDORNO", {}},
      {"VAL_DORNO_linea.txt", DescriptionKind::kLine, "VAL_DORNO", {}},
      {"VALDORNO_2417-.txt", DescriptionKind::kTrain, std::nullopt, {{"VALDORNO", "2417"}}},
      {"VAL_DORNO_2417-.txt", DescriptionKind::kTrain, std::nullopt, {{"VAL_DORNO", "2417"}, {"VAL", "DORNO_2417"}}},
      {"_linea.txt", DescriptionKind::kOther, std::nullopt, {}},      // no NAME
      {"VALDORNO_-.txt", DescriptionKind::kOther, std::nullopt, {}},  // no TRAIN
      {"_2417-.txt", DescriptionKind::kOther, std::nullopt, {}},
      {"2417-.txt", DescriptionKind::kOther, std::nullopt, {}},
      {"VALDORNO_2417.txt", DescriptionKind::kOther, std::nullopt, {}},
      {"VALDORNO_2417_note.txt", DescriptionKind::kOther, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(kind_of(std::filesystem::path("dir") / c.file), c.kind);
    EXPECT_EQ(line_name_of(c.file), c.line_name);
    EXPECT_EQ(train_file_splits(c.file), c.splits);
  }
  EXPECT_EQ(train_of("VALDORNO", "VALDORNO_2417-.txt"), "2417");
  // "VAL_" does not start the name, so there is no TRAIN.
  EXPECT_EQ(train_of("VAL", "VALDORNO_2417-.txt"), std::nullopt);
  // TRAIN would be empty.
  EXPECT_EQ(train_of("VALDORNO", "VALDORNO_-.txt"), std::nullopt);
}

// A folder's pairs, and the pair an edited file belongs to: a NAME holding
// '_' is the split whose line description is there; a line's train is an
// open one before the first on disk.
TEST(DescriptionPair, PairsAreFoundInTheFolderAndFromEitherFile) {
  MemoryDisk disk;
  // Six files: two trains of A_B, a line C with no train, a train D with no line, and a file of
  // neither kind.
  for (const char* f : {"A_B_linea.txt", "A_B_7-.txt", "A_B_3-.txt", "C_linea.txt", "D_9-.txt", "notes.txt"})
    replace_file(disk, std::filesystem::path("p") / f, "[generale]\n", Flush::kNo);
  std::vector<DescriptionPair> pairs = pairs_in(disk, "p");
  // Only A_B has both a line and trains, so its two trains make the only pairs.
  ASSERT_EQ(pairs.size(), 2u);
  // Trains sort as strings, so "3" comes before "7".
  EXPECT_EQ(pairs[0].name + " " + pairs[0].train, "A_B 3");
  EXPECT_EQ(pairs[1].name + " " + pairs[1].train, "A_B 7");
  EXPECT_EQ(pairs[1].train_path(), std::filesystem::path("p") / "A_B_7-.txt");

  auto on_disk = [&disk](const std::filesystem::path& p) { return file_exists(disk, p); };
  auto none = [](const std::filesystem::path&) { return false; };
  auto seven_open = [](const std::filesystem::path& p) { return p.filename() == "A_B_7-.txt"; };
  std::optional<DescriptionPair> train = pair_of(disk, "p/A_B_7-.txt", none, on_disk);
  ASSERT_TRUE(train);
  EXPECT_EQ(train->name + " " + train->train, "A_B 7");
  // With nothing open, the first train in name order is chosen.
  EXPECT_EQ(pair_of(disk, "p/A_B_linea.txt", none, on_disk)->train, "3");
  // An open train wins over an earlier one on disk.
  EXPECT_EQ(pair_of(disk, "p/A_B_linea.txt", seven_open, on_disk)->train, "7");
  // C has no train beside it, so train stays empty.
  EXPECT_EQ(pair_of(disk, "p/C_linea.txt", none, on_disk)->train, "");
  // This falls back to the split at the last '_'.
  EXPECT_EQ(pair_of(disk, "p/D_9-.txt", none, on_disk)->name, "D");  // its line is missing
  EXPECT_FALSE(pair_of(disk, "p/notes.txt", none, on_disk));
}

}  // namespace
}  // namespace lorvena
