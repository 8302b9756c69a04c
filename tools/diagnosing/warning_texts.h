// The warnings of the authors' tool: what the descriptions' format accepts
// but an author almost never means; and its own errors ("E-" codes), what
// the compile accepts but leaves a scenario no train can drive. Each has a
// short stable code, a one-line meaning and what to do about it, in the
// language the tool speaks.
#pragma once

#include <string_view>
#include <vector>

#include "tools/analysis/diagnostic_code.h"

namespace lorvena {

struct WarningText {
  Check code;
  std::string_view meaning;
  std::string_view advice;
};

const std::vector<WarningText>& warning_texts();

// The entry for `code`, or null.
const WarningText* warning_text(Check code);

}  // namespace lorvena
