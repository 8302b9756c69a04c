// The diagnostics printed the way compilers print them and editors and CI
// read them:
//   FILE:LINE:COLUMN: error|warning|note: message [code]
// with the source line and a caret under the field when the text is at hand,
// then one closing line "N errors, M warnings". Also as a JSON array.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/analysis/diagnostic.h"

namespace lorvena {

// `colour` paints the place, the severity and the code as compilers do.
std::string diagnostic_line(const Diagnostic& d, bool colour = false);

// The descriptions' texts (Windows-1252) by the file names the diagnostics give.
using SourceTexts = std::map<std::string, std::string_view, std::less<>>;

// At most this many problems of one code in one file are printed as text,
// each with its notes; a note then tells how many more there are. JSON and
// SARIF hold them all.
inline constexpr int64_t kShownAlike = 20;

// Every diagnostic on its own line, each followed by its source line and
// caret when `sources` holds its file, then "N errors, M warnings". Control
// characters in a message or a file name are shown as escapes.
void write_diagnostics_text(std::ostream& out, const std::vector<Diagnostic>& list, const SourceTexts& sources = {},
                            bool colour = false);
std::string diagnostics_text(const std::vector<Diagnostic>& list, const SourceTexts& sources = {},
                             bool colour = false);
std::string diagnostics_summary(const std::vector<Diagnostic>& list);
// One object a diagnostic: file, line, column (null when the diagnostic is
// not placed), severity, code, message.
nlohmann::ordered_json diagnostics_value(const std::vector<Diagnostic>& list);
std::string diagnostics_json(const std::vector<Diagnostic>& list);

int64_t count_of(const std::vector<Diagnostic>& list, Severity severity);

}  // namespace lorvena
