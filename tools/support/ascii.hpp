#pragma once

#include <algorithm>
#include <string>

namespace sorvane::tools {

// Lower-cases ASCII letters only, whatever the locale.
inline std::string ascii_lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

}  // namespace sorvane::tools
