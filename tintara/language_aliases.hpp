// The short alias table of language names, applied after lower-casing and
// before any file-type mapping. The build's file-type additions read it too,
// so that they never claim a name it already decides.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace sorvane::tintara {

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kLanguageAliases{{
    {"c++", "cpp"},
    {"ascr", "applescript"},
    {"scpt", "applescript"},
    {"plist", "xml"},
    {"m", "objc"},
    {"javascript", "js"},
}};

}  // namespace sorvane::tintara
