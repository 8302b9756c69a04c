// The two descriptions of a scenario, side by side in one folder:
// NAME_linea.txt describes the line, NAME_TRAIN-.txt a train on it. Which
// pair a file belongs to, and which pairs a folder holds, follow from that
// one naming rule, here.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "disk/disk.h"

namespace lorvena {

struct DescriptionPair {
  std::filesystem::path dir;
  std::string name;   // as the files are named (UTF-8)
  std::string train;  // empty: no train description found beside a line description
  std::filesystem::path line_path() const;
  std::filesystem::path train_path() const;
};

enum class DescriptionKind { kLine, kTrain, kOther };

// By the file's name alone.
DescriptionKind kind_of(const std::filesystem::path& file);

// NAME of a file named NAME_linea.txt.
std::optional<std::string> line_name_of(std::string_view file_name);

// TRAIN of a file named NAME_TRAIN-.txt, for this NAME.
std::optional<std::string> train_of(std::string_view name, std::string_view file_name);

// The ways NAME_TRAIN-.txt splits into NAME and TRAIN (NAME may hold '_'
// itself), the longest TRAIN last: the split at the last '_' first.
std::vector<std::pair<std::string, std::string>> train_file_splits(std::string_view file_name);

// The names in `dir`; FileSystemError when it cannot be listed.
std::set<std::string> file_names(Disk& disk, const std::filesystem::path& dir);

// Every complete pair in `dir`, sorted by name, then train.
std::vector<DescriptionPair> pairs_in(Disk& disk, const std::filesystem::path& dir);

// Is there such a file, open in an editor or on disk?
using FileKnown = std::function<bool(const std::filesystem::path&)>;

// The pair an edited file belongs to; the other file of the pair is an open
// document or a file beside it. Nothing when the name is neither a line nor
// a train description. A line's train: the first of the trains beside it
// (open ones first).
std::optional<DescriptionPair> pair_of(Disk& disk, const std::filesystem::path& file, const FileKnown& open,
                                       const FileKnown& on_disk);

}  // namespace lorvena
