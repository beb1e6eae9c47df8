#include "portiva/url_policy.hpp"

#include "platform/glib_owners.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace sorvane::portiva {

namespace {

constexpr std::array<std::string_view, 6> kRefusedSchemes = {"file", "javascript", "data", "vbscript", "about",
                                                             "blob"};

// Printable ASCII and the blank: this keeps out controls and the look-alike
// spaces of Unicode, which a web view escapes before it hands a URL on.
bool is_printable_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7f;
  });
}

bool is_refused_scheme(const char *scheme) {
  const platform::GTextOwner lower(g_ascii_strdown(scheme, -1));
  return std::find(kRefusedSchemes.begin(), kRefusedSchemes.end(), lower.get()) != kRefusedSchemes.end();
}

bool starts_escape(std::string_view text, std::size_t percent) {
  return percent + 2 < text.size() && g_ascii_isxdigit(text[percent + 1]) && g_ascii_isxdigit(text[percent + 2]);
}

// A web view hands on what the page wrote: a "%" that starts no escape, a
// blank it kept. Escaped, the rest of the address is checked strictly.
std::string escaped_for_checking(std::string_view url) {
  std::string escaped;
  escaped.reserve(url.size());
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url[i] == ' ') escaped += "%20";
    else if (url[i] == '%' && !starts_escape(url, i)) escaped += "%25";
    else escaped += url[i];
  }
  return escaped;
}

}  // namespace

bool is_openable_url(std::string_view url) {
  if (url.empty() || url.size() > kMaximumURLLength || !is_printable_ascii(url)) return false;
  const std::string text = escaped_for_checking(url);
  // Strict parsing refuses relative references and bad ports and IPv6
  // literals.
  const platform::GUriOwner parsed(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
  if (!parsed) return false;
  const char *host = g_uri_get_host(parsed.get());
  // A blank may stand in a path or a query, never in a host name.
  return !is_refused_scheme(g_uri_get_scheme(parsed.get())) && (host == nullptr || !std::strchr(host, ' '));
}

}  // namespace sorvane::portiva
