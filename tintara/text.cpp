/*
 * Copies text out to C callers, compares endings and lowers ASCII letters.
 */
#include "tintara/entries.hpp"
#include "tintara/text.hpp"

#include "tintara/tintara.h"

#include <cstdlib>
#include <cstring>

namespace sorvane::tintara {

char *copy_to_c(std::string_view text) {
  // The extra byte holds the closing zero, so an empty text still gives a valid "" to free.
  auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

bool ends_with(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char &c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

}  // namespace sorvane::tintara

bool sorvane::tintara::entries::endsWith(const char *text, const char *suffix) {
  // Checked before the conversion to string_view, which must not be given a null pointer. An empty
  // suffix ends every text.
  if (text == nullptr || suffix == nullptr) return false;
  return sorvane::tintara::ends_with(text, suffix);
}
