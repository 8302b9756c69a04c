/*
 * Maps each Severity to the lowercase word printed for it, and any other value to an empty string.
 */
#include "tools/analysis/diagnostic.h"

namespace lorvena {

std::string_view severity_name(Severity s) {
  switch (s) {
    case Severity::kError: return "error";
    case Severity::kWarning: return "warning";
    case Severity::kNote: return "note";
  }
  return "";
}

}  // namespace lorvena
