/*
 * Parses scenario file names by the naming rule and finds pairs in a folder. The parsers need only
 * a file name. file_names reads a folder once into a sorted set, and pairs_in and line_pair walk
 * that set, so trains appear in byte order of their names. pair_of uses the two FileKnown
 * callbacks to ask whether a file is open or on disk.
 */
#include "tools/analysis/description_pair.h"

#include <algorithm>

#include "disk/file_names.h"
#include "disk/file_system.h"

namespace lorvena {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTrainEnd = "-.txt";

// What a line description's name holds after NAME, made by naming one with an empty NAME.
std::string line_end() { return line_description_name(""); }

// The pair of a line description: its first train beside it, an open one first.
DescriptionPair line_pair(Disk& disk, const fs::path& dir, const std::string& name, const FileKnown& open) {
  DescriptionPair p{dir, name, ""};
  for (const std::string& f : file_names(disk, dir)) {
    std::optional<std::string> train = train_of(name, f);
    // A train named "linea" is passed over. p keeps the first train in name order, the first open
    // train returns at once, and with no train found p.train stays empty.
    if (!train || *train == "linea") continue;
    if (p.train.empty()) p.train = *train;
    if (open(join_path(dir, f))) return DescriptionPair{dir, name, *train};
  }
  return p;
}

}  // namespace

fs::path DescriptionPair::line_path() const { return join_path(dir, line_description_name(name)); }
fs::path DescriptionPair::train_path() const { return join_path(dir, train_description_name(name, train)); }

DescriptionKind kind_of(const fs::path& file) {
  std::string f = file.filename().string();
  if (line_name_of(f)) return DescriptionKind::kLine;
  if (!train_file_splits(f).empty()) return DescriptionKind::kTrain;
  return DescriptionKind::kOther;
}

std::optional<std::string> line_name_of(std::string_view file_name) {
  std::string tail = line_end();
  if (file_name.size() <= tail.size() || !file_name.ends_with(tail)) return std::nullopt;
  return std::string(file_name.substr(0, file_name.size() - tail.size()));
}

std::optional<std::string> train_of(std::string_view name, std::string_view file_name) {
  std::string head = std::string(name) + "_";
  // TRAIN must have at least one byte. For "VALDORNO" and "VALDORNO_2417-.txt", 18 > 9 + 5, and
  // the 4 bytes from offset 9 are "2417".
  if (file_name.size() <= head.size() + kTrainEnd.size()) return std::nullopt;
  if (!file_name.starts_with(head) || !file_name.ends_with(kTrainEnd)) return std::nullopt;
  return std::string(file_name.substr(head.size(), file_name.size() - head.size() - kTrainEnd.size()));
}

std::vector<std::pair<std::string, std::string>> train_file_splits(std::string_view file_name) {
  std::vector<std::pair<std::string, std::string>> splits;
  if (file_name.size() <= kTrainEnd.size() || !file_name.ends_with(kTrainEnd)) return splits;
  std::string_view stem = file_name.substr(0, file_name.size() - kTrainEnd.size());
  size_t last = stem.rfind('_');
  // A '_' at 0 would leave NAME empty and one at the end would leave TRAIN empty, so either gives
  // no split.
  if (last == std::string_view::npos || last == 0 || last + 1 == stem.size()) return splits;
  // Walks left over each '_' past byte 0. Stem "VAL_DORNO_2417" gives ("VAL_DORNO", "2417") at 9,
  // then ("VAL", "DORNO_2417") at 3, then stops.
  for (size_t at = last; at != std::string_view::npos && at > 0; at = stem.rfind('_', at - 1))
    splits.emplace_back(stem.substr(0, at), stem.substr(at + 1));
  return splits;
}

std::set<std::string> file_names(Disk& disk, const fs::path& dir) {
  std::vector<std::string> names = list_folder(disk, dir);
  return {names.begin(), names.end()};
}

std::vector<DescriptionPair> pairs_in(Disk& disk, const fs::path& dir) {
  std::set<std::string> names = file_names(disk, dir);
  std::vector<DescriptionPair> pairs;
  for (const std::string& file : names) {
    std::optional<std::string> name = line_name_of(file);
    if (!name) continue;
    // A line without trains, or a train without its line, gives no pair.
    for (const std::string& other : names)
      if (std::optional<std::string> train = train_of(*name, other)) pairs.push_back({dir, *name, *train});
  }
  std::sort(pairs.begin(), pairs.end(), [](const DescriptionPair& a, const DescriptionPair& b) {
    return a.name != b.name ? a.name < b.name : a.train < b.train;
  });
  return pairs;
}

std::optional<DescriptionPair> pair_of(Disk& disk, const fs::path& file, const FileKnown& open, const FileKnown& on_disk) {
  fs::path dir = file.parent_path();
  std::string f = file.filename().string();
  if (std::optional<std::string> name = line_name_of(f)) return line_pair(disk, dir, *name, open);
  std::vector<std::pair<std::string, std::string>> splits = train_file_splits(f);
  if (splits.empty()) return std::nullopt;
  // The pair is the split whose line description exists.
  for (const auto& [name, train] : splits) {
    DescriptionPair p{dir, name, train};
    if (open(p.line_path()) || on_disk(p.line_path())) return p;
  }
  // No line description was found, so this is the split at the last '_', which has the shortest
  // TRAIN.
  return DescriptionPair{dir, splits.front().first, splits.front().second};
}

}  // namespace lorvena
