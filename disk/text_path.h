// The path that a name in the program's text stands for. The authors' tool
// holds names in UTF-8, the compiler in Windows-1252, the scenario's code
// page: POSIX takes the bytes as they are; Windows reads well-formed UTF-8 as
// UTF-8 and any other text as Windows-1252 (a path built from a plain string
// would read it in the C library's code page).
#pragma once

#include <filesystem>
#include <string_view>

namespace lorvena {

std::filesystem::path text_path(std::string_view text);

}  // namespace lorvena
