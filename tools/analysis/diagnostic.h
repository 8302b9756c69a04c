// One problem found in an author's descriptions: its severity, its code,
// its place (file, line, column) and its message, and the text that fixes
// it when the problem proposes one. diagnosing/diagnostic_output.h prints
// them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/analysis/diagnostic_code.h"

namespace lorvena {

enum class Severity { kError, kWarning, kNote };

// Write `text` (UTF-8) over the bytes [column, end_column) of the
// diagnostic's line: columns are 1-based, as the diagnostic's own.
struct Replacement {
  int64_t column = 0;
  int64_t end_column = 0;
  std::string text;
  friend bool operator==(const Replacement&, const Replacement&) = default;
};

struct Diagnostic {
  Severity severity = Severity::kError;
  DiagnosticCode code;
  std::string file;     // the description's file name; empty when none applies
  int64_t line = 0;     // 1-based; 0 when the problem is the whole file
  int64_t column = 0;
  std::string message;  // UTF-8
  std::optional<Replacement> fix = std::nullopt;  // what the message proposes writing instead
};

// "error", "warning" or "note".
std::string_view severity_name(Severity s);

}  // namespace lorvena
