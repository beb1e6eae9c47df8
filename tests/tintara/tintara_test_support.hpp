// Shared by the library's tests: fixture paths and a generator set up afresh.
#pragma once

#include <string>

namespace sorvane::tintara::testing {

// The fixture data folder (filetypes.conf, themes, broken definitions).
std::string fixture(const std::string &relative = "");

// highlight_init with the fixture data folder, then a fresh generator.
void use_fixture_data();

// Takes ownership of a text that the library returned.
std::string take(char *text);

}  // namespace sorvane::tintara::testing
