/*
 * Gives a test program a temporary home through the environment during static initialisation, and
 * supplies the helpers its tests call for fixture paths, library setup and returned text.
 */
#include "tests/tintara/tintara_test_support.hpp"

#include "tests/support/temporary_folder.hpp"
#include "tintara/tintara.h"

#include <cstdlib>

namespace sorvane::tintara::testing {

namespace {

// The library reads ~/.highlight: every test program runs with a home of its own.
[[maybe_unused]] const bool isolated_home = [] {
  // Static, so the folder outlives this initialiser and stays until the program exits.
  static sorvane::testing::TemporaryFolder home;
  for (const auto &[name, value] : home.user_environment()) ::setenv(name.c_str(), value.c_str(), 1);
  ::unsetenv("HIGHLIGHT_DATADIR");
  ::unsetenv("SORVANE_HIGHLIGHT_PROGRAM");
  return true;
}();

}  // namespace

std::string fixture(const std::string &relative) {
  std::string root = SORVANE_TEST_FIXTURES;
  return relative.empty() ? root : root + "/" + relative;
}

void use_fixture_data() {
  highlight_init(fixture("data").c_str());
  highlight_init_generator();
}

std::string take(char *text) {
  // Null becomes an empty string.
  std::string copy = text ? text : "";
  std::free(text);
  return copy;
}

}  // namespace sorvane::tintara::testing
