#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvane::cli {

// Splits UTF-8 text into the characters a user sees (extended grapheme
// clusters), so that a letter with a combining mark stays one character.
// Bytes that are not UTF-8 come back one by one.
std::vector<std::string> grapheme_clusters(std::string_view text);

}  // namespace sorvane::cli
