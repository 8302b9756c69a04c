/*
 * Gives each Check its text through a table indexed by the enumerator's value, and builds a
 * DiagnosticCode's text from either its check or its compile-error number. The table's entries
 * must follow the enumerator order. The static_assert ties the table's length to kStopNoSpeed's
 * value, so it guards the count only while that stays the last enumerator.
 */
#include "tools/analysis/diagnostic_code.h"

#include <array>

namespace lorvena {
namespace {

// In the order of Check.
constexpr std::array<std::string_view, 42> kTexts = {
    "W-unknown-keyword",
    "W-keyword-case",
    "W-wrong-section",
    "W-unknown-section",
    "W-header-is-record",
    "W-no-general",
    "W-extra-field",
    "W-text-comma",
    "W-quote",
    "W-missing-comma",
    "W-spans-lines",
    "W-divider-keyword",
    "W-encoding",
    "W-off-step",
    "W-range",
    "W-past-end",
    "W-time",
    "W-order",
    "W-reserved-cell",
    "W-overwritten",
    "W-table-full",
    "W-no-start-speed",
    "W-no-start-adhesion",
    "W-curve-side",
    "W-times-backwards",
    "W-clock-late",
    "W-station-past-end",
    "W-reference-dropped",
    "W-reference-position",
    "W-length-in-km",
    "W-approach-overwritten",
    "W-comment-comma",
    "W-slowdown-speed",
    "W-gradient",
    "W-name-control",
    "W-timetable",
    "W-slowdown-braking",
    "E-misspelt-keyword",
    "E-no-speed",
    "E-no-adhesion",
    "E-slowdown-stop",
    "E-stop-no-speed"};
static_assert(kTexts.size() == static_cast<size_t>(Check::kStopNoSpeed) + 1);

}  // namespace

// at() throws std::out_of_range for a value past the table instead of reading beyond it.
std::string_view check_text(Check check) { return kTexts.at(static_cast<size_t>(check)); }

// Only checks whose text starts with "E-" count; a compile error gives false.
bool DiagnosticCode::is_tool_error() const { return is_check() && check_text(check_).starts_with("E-"); }

// Appended rather than `"E" + std::to_string(number)`, which GCC 12's
// -Wrestrict misreads in the Windows builds.
std::string DiagnosticCode::text() const {
  if (is_check()) return std::string(check_text(check_));
  // A default-constructed code (no kind) gives the empty text.
  if (!is_compile_error()) return "";
  std::string name = "E";
  name += std::to_string(number_);
  return name;
}

}  // namespace lorvena
