// What the tool takes from the system as it starts: its arguments in UTF-8
// and standard streams that carry bytes as they are. On Windows the arguments
// come from the wide command line, so a name keeps characters that the code
// page lacks.
#pragma once

#include <string>
#include <vector>

namespace lorvena {

// argv after the program's name, in UTF-8.
std::vector<std::string> program_arguments(int argc, char** argv);

// Windows: binary standard input, output and error (no CR put before each LF,
// the language server's CR LF framing passed through untouched), and a
// console shows the output as UTF-8. Elsewhere nothing to do.
void prepare_standard_streams();

}  // namespace lorvena
