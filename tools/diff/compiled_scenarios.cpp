/*
 * Finds the compiled scenarios of a directory from one listing of its file names. A scenario is a
 * table ending in .sim whose stem also names a .dat track, paired with the plan whose NAME_ prefix
 * matches that stem. A missing plan is kept as an empty file name.
 */
#include "tools/diff/compiled_scenarios.h"

#include <set>

#include "disk/file_names.h"
#include "tools/analysis/description_pair.h"

namespace lorvena {
namespace {

constexpr std::string_view kTableTail = ".sim";

// Picks, among files ending in the plan suffix, the one whose name before the suffix, plus an
// underscore, is a proper prefix of `stem`; the longest such file wins. For stem VALDORNO_2417,
// the file VALDORNO_linea.dat gives head VALDORNO_ and matches. Returns empty when no file does.
std::string plan_for(const std::set<std::string>& names, const std::string& stem) {
  std::string tail = plan_file_name(""), best;
  for (const std::string& file : names) {
    if (file.size() <= tail.size() || !file.ends_with(tail)) continue;
    std::string head = file.substr(0, file.size() - tail.size()) + "_";
    if (stem.size() > head.size() && stem.starts_with(head) && file.size() > best.size()) best = file;
  }
  return best;
}

}  // namespace

std::vector<CompiledScenario> compiled_scenarios_in(Disk& disk, const std::filesystem::path& dir) {
  std::set<std::string> names = file_names(disk, dir);
  std::vector<CompiledScenario> found;
  for (const std::string& file : names) {
    if (file.size() <= kTableTail.size() || !file.ends_with(kTableTail)) continue;
    std::string stem = file.substr(0, file.size() - kTableTail.size());
    if (names.count(stem + ".dat") == 0) continue;
    found.push_back({stem, stem + ".dat", file, plan_for(names, stem)});
  }
  return found;
}

std::optional<CompiledScenario> compiled_scenario(Disk& disk, const std::filesystem::path& dir,
                                                  const std::string& name, const std::string& train) {
  std::set<std::string> names = file_names(disk, dir);
  CompiledScenario s{name + "_" + train, track_file_name(name, train), table_file_name(name, train),
                     plan_file_name(name)};
  // Track and table are required. The plan is optional and is cleared when absent, as
  // compiled_scenarios_in leaves it.
  if (names.count(s.track) == 0 || names.count(s.table) == 0) return std::nullopt;
  if (names.count(s.plan) == 0) s.plan.clear();
  return s;
}

}  // namespace lorvena
