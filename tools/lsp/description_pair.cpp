/*
 * Finds both files of a description pair, NAME_linea.txt and NAME_TRAIN-.txt in one folder,
 * starting from either one. For a line description the train is found by listing the folder. For a
 * train description NAME is found by trying each '_' of its stem as the split. Both ways prefer
 * what the editor has open, asked through the `open` callback, and PairFiles builds both paths
 * back from dir, name and train.
 */
#include "tools/lsp/description_pair.h"

#include "disk/file_names.h"
#include "disk/file_system.h"
#include "tools/input/description_pairs.h"

namespace lorvena {
namespace {

constexpr std::string_view kLineEnd = "_linea.txt";
constexpr std::string_view kTrainEnd = "-.txt";

bool ends_with(const std::string& s, std::string_view end) {
  // The name must be strictly longer than the ending, so a bare "-.txt" or "_linea.txt" never
  // matches with an empty NAME.
  return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::optional<PairFiles> line_pair(Disk& disk, const std::filesystem::path& dir, const std::string& name,
                                   const FileKnown& open) {
  PairFiles p{dir, name, ""};
  std::string prefix = name + "_";
  for (const std::string& f : file_names(disk, dir)) {
    if (f.size() <= prefix.size() || f.compare(0, prefix.size(), prefix) != 0 || !ends_with(f, kTrainEnd)) continue;
    std::string train = f.substr(prefix.size(), f.size() - prefix.size() - kTrainEnd.size());
    // A middle part of "linea" (NAME_linea-.txt) or of nothing (NAME_-.txt) is not a train.
    if (train == "linea" || train.empty()) continue;
    // The first train listed is the answer when none is open; with no train file at all, train
    // stays empty.
    if (p.train.empty()) p.train = train;
    if (open(join_path(dir, f))) return PairFiles{dir, name, train};
  }
  return p;
}

}  // namespace

std::filesystem::path PairFiles::line_path() const { return join_path(dir, name + std::string(kLineEnd)); }
std::filesystem::path PairFiles::train_path() const { return join_path(dir, name + "_" + train + std::string(kTrainEnd)); }

std::optional<PairFiles> pair_of(Disk& disk, const std::filesystem::path& file, const FileKnown& open,
                                 const FileKnown& on_disk) {
  std::filesystem::path dir = file.parent_path();
  std::string f = file.filename().string();
  if (ends_with(f, kLineEnd)) return line_pair(disk, dir, f.substr(0, f.size() - kLineEnd.size()), open);
  if (!ends_with(f, kTrainEnd)) return std::nullopt;
  std::string stem = f.substr(0, f.size() - kTrainEnd.size());
  size_t cut = stem.rfind('_');
  if (cut == std::string::npos || cut == 0 || cut + 1 == stem.size()) return std::nullopt;
  // NAME may hold '_' itself: the pair is the split whose line description exists.
  for (size_t at = cut; at != std::string::npos && at > 0; at = stem.rfind('_', at - 1)) {
    PairFiles p{dir, stem.substr(0, at), stem.substr(at + 1)};
    if (open(p.line_path()) || on_disk(p.line_path())) return p;
    if (at == 0) break;
  }
  // No split has its line description, so the last '_' splits: A_B_7-.txt gives NAME A_B and train
  // 7.
  return PairFiles{dir, stem.substr(0, cut), stem.substr(cut + 1)};
}

}  // namespace lorvena
