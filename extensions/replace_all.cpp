/*
 * Replaces text in place through one template that serves both the narrow and the wide string
 * function.
 */
#include "extensions/replace_all.hpp"

namespace sorvane::extensions {
namespace {

template <typename Text>
void replace_every(Text &text, const Text &from, const Text &to) {
  // An empty search text matches at each position, so the loop below would never end.
  if (from.empty()) {
    return;
  }
  for (std::size_t at = text.find(from); at != Text::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

void replaceAll(std::string &text, const std::string &from, const std::string &to) { replace_every(text, from, to); }

void wReplaceAll(std::wstring &text, const std::wstring &from, const std::wstring &to) {
  replace_every(text, from, to);
}

}  // namespace sorvane::extensions
