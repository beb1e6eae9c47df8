#include "rendering/utf8_text.hpp"

#include <glib.h>

namespace sorvane::rendering {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace

DecodedText decode_utf8(std::string_view bytes) {
  DecodedText decoded;
  decoded.text.reserve(bytes.size());
  while (!bytes.empty()) {
    const gchar *end = nullptr;
    bool valid = g_utf8_validate_len(bytes.data(), bytes.size(), &end);
    std::size_t good = static_cast<std::size_t>(end - bytes.data());
    decoded.text.append(bytes.substr(0, good));
    if (valid) break;
    // glib stops at a NUL byte as it does at a broken sequence.
    if (bytes[good] == '\0') {
      decoded.text += '\0';
    } else {
      decoded.text += kReplacementCharacter;
      decoded.replaced = true;
    }
    bytes.remove_prefix(good + 1);
  }
  return decoded;
}

}  // namespace sorvane::rendering
