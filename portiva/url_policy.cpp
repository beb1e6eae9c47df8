#include "portiva/url_policy.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <string>

namespace sorvane::portiva {

namespace {

constexpr std::array<std::string_view, 6> kRefusedSchemes = {"file", "javascript", "data", "vbscript", "about",
                                                             "blob"};

// RFC 3986 has no characters outside printable ASCII; this also keeps out
// controls, blanks and the look-alike spaces of Unicode.
bool isPrintableASCII(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f;
  });
}

bool isRefusedScheme(const char *scheme) {
  gchar *lower = g_ascii_strdown(scheme, -1);
  const bool refused = std::find(kRefusedSchemes.begin(), kRefusedSchemes.end(), lower) != kRefusedSchemes.end();
  g_free(lower);
  return refused;
}

}  // namespace

bool isOpenableURL(std::string_view url) {
  if (url.empty() || url.size() > kMaximumURLLength || !isPrintableASCII(url)) return false;
  const std::string text(url);
  // Strict parsing refuses relative references and bad %-escapes, ports and
  // IPv6 literals.
  GUri *parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (parsed == nullptr) return false;
  const bool refused = isRefusedScheme(g_uri_get_scheme(parsed));
  g_uri_unref(parsed);
  return !refused;
}

}  // namespace sorvane::portiva
