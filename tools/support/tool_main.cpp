/*
 * Turns a std::exception thrown by the work into one line on standard error and exit code 1.
 */
#include "tools/support/tool_main.hpp"

#include <exception>
#include <iostream>

namespace sorvane::tools {

int run_tool(int argc, char **argv, std::size_t arguments, std::string_view usage,
             const std::function<void(const std::vector<const char *> &)> &work) {
  // argc < 1 is tested first: with argc 0 the cast would turn -1 into a huge count.
  if (argc < 1 || static_cast<std::size_t>(argc - 1) != arguments) {
    std::cerr << "usage: " << (argc > 0 ? argv[0] : "tool") << ' ' << usage << '\n';
    return 2;
  }
  try {
    work(std::vector<const char *>(argv + 1, argv + argc));
  } catch (const std::exception &error) {
    std::cerr << argv[0] << ": " << error.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace sorvane::tools
