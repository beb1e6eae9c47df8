// Standard output and standard error as the program uses them: every print is
// its text followed by one line feed; page bytes are written as they are and
// a failed write is reported to the caller.
#pragma once

#include <string_view>

namespace sorvane::cli {

void print_out(std::string_view text);
void print_err(std::string_view text);

}  // namespace sorvane::cli
