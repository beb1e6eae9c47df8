// Document bytes as UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace sorvane::rendering {

struct DecodedText {
  std::string text;
  // Whether some bytes were not UTF-8 and were replaced.
  bool replaced = false;
};

// Every byte that does not begin a valid UTF-8 sequence becomes U+FFFD; NUL
// bytes are kept (the Markdown parser replaces them itself). Valid text is
// handed back as it came, without a copy.
DecodedText decode_utf8(std::string bytes);

}  // namespace sorvane::rendering
