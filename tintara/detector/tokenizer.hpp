// Splits code into the tokens that the classifier's samples count: words,
// runs of punctuation, "#word" and ".word" forms, comment markers
// ("COMMENT//", "COMMENT#" ...) instead of comments, and "SHEBANG#!<program>"
// for an interpreter line. String literals and numbers give no tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorvane::tintara::detector {

// Only the first bytes count, as in the samples.
inline constexpr std::size_t kTokenizedBytes = 50 * 1024;

std::vector<std::string> tokenize(std::string_view code);

}  // namespace sorvane::tintara::detector
