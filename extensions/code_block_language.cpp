/*
 * Settles the language name of a code block: an info string is returned unchanged, otherwise the
 * mode selects the guesser.
 */
#include "extensions/code_block_language.hpp"

#include "tintara/guessing.h"

#include <cstdlib>

namespace sorvane::extensions {
namespace {

// Takes ownership of a guesser's heap text, which is freed after copying; null becomes the empty
// text.
std::string take_text(char *text) {
  std::string result(text != nullptr ? text : "");
  std::free(text);
  return result;
}

}  // namespace

std::string code_block_language(const char *info, const char *code, std::uint32_t mode, const char *magic_database) {
  if (info != nullptr && *info != '\0') {
    return info;
  }
  switch (static_cast<GuessMode>(mode)) {
    case GuessMode::magic: return take_text(magic_guess_language(code, magic_database));
    case GuessMode::detector: return take_text(detector_guess_language(code));
    default: return {};
  }
}

}  // namespace sorvane::extensions
