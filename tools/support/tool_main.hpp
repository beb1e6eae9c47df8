// The frame of a tool's main(): the argument count checked against the usage,
// and a failure reported on standard error.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace sorvane::tools {

// Runs `work` with the arguments after the program name when there are
// `arguments` of them: exit code 0 when it returns, 1 with its reason when it
// throws, 2 with the usage ("usage: <program> <usage>") for another count.
int run_tool(int argc, char **argv, std::size_t arguments, std::string_view usage,
             const std::function<void(const std::vector<const char *> &)> &work);

}  // namespace sorvane::tools
