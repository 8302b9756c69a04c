// The section headers of the descriptions, in the description each heads.
// Headers only divide: the readers skip them (the first after [generale]
// in the line description also ends its general block).
#pragma once

#include <string_view>
#include <vector>

#include "tools/analysis/description_pair.h"

namespace lorvena {

// The headers of a line (kLine) or a train (kTrain) description, in their
// usual order; every header a reader knows for kOther.
const std::vector<std::string_view>& section_headers(DescriptionKind kind);

}  // namespace lorvena
