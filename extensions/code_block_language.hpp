// The language a code block is highlighted for.
#pragma once

#include <cstdint>
#include <string>

namespace sorvane::extensions {

enum class GuessMode : std::uint32_t { none = 0, magic = 1, detector = 2 };

// The whole info string when there is one; otherwise a guess from the code by
// the mode (libmagic's description with magic_database, or the language
// detector), and the empty text when the mode is another or nothing was found.
std::string code_block_language(const char *info, const char *code, std::uint32_t mode, const char *magic_database);

}  // namespace sorvane::extensions
