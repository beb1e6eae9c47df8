// Small text helpers shared by the library's C entry points.
#pragma once

#include <string>
#include <string_view>

namespace sorvane::tintara {

// A malloc'd copy for the C interface (the caller frees it); NULL when out of memory.
char *copy_to_c(std::string_view text);

bool ends_with(std::string_view text, std::string_view suffix);

// Lower-cases ASCII letters only; every other byte stays.
std::string ascii_lower(std::string_view text);

}  // namespace sorvane::tintara
