/*
 * Compares the start of a URL with two prefix lists, where a match in the image list overrules the
 * other.
 */
#include "extensions/dangerous_url.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace sorvane::extensions {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // std::tolower is undefined for negative values, which a plain char can hold for bytes
           // from 0x80 up.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

constexpr std::array<std::string_view, 4> kSafeImageData = {"data:image/png", "data:image/gif", "data:image/jpeg",
                                                            "data:image/webp"};
constexpr std::array<std::string_view, 4> kDangerousSchemes = {"javascript:", "vbscript:", "file:", "data:"};

}  // namespace

bool is_dangerous_url(std::string_view url) {
  auto has_prefix = [url](std::string_view prefix) { return starts_with_ignoring_case(url, prefix); };
  // The exceptions must come first, as "data:image/png;base64," also begins with "data:". A
  // "data:image/svg+xml" URL matches none of them and is reported as dangerous.
  if (std::any_of(kSafeImageData.begin(), kSafeImageData.end(), has_prefix)) {
    return false;
  }
  return std::any_of(kDangerousSchemes.begin(), kDangerousSchemes.end(), has_prefix);
}

}  // namespace sorvane::extensions
