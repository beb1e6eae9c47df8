/*
 * Cuts a URL text at its separators from left to right, and offers the result to C callers as
 * malloc'd copies.
 */
#include "extensions/url.hpp"

#include "extensions/url.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace sorvane::extensions {
namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values other than
// EOF.
std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The extra byte carries the terminating zero; a failed allocation gives NULL.
char *copy_of(const std::string &text) {
  char *copy = static_cast<char *>(std::malloc(text.size() + 1));
  if (copy != nullptr) {
    std::memcpy(copy, text.c_str(), text.size() + 1);
  }
  return copy;
}

}  // namespace

url::url(const std::string &text) {
  const std::size_t separator = text.find("://");
  if (separator == std::string::npos) {
    protocol = lowercased(text);
    return;
  }
  protocol = lowercased(text.substr(0, separator));
  const std::size_t host_start = separator + 3;
  const std::size_t path_start = text.find('/', host_start);
  host = lowercased(text.substr(host_start, path_start == std::string::npos ? std::string::npos : path_start - host_start));
  // Without a "/" after the host, a "?" stays part of the host and the query is empty.
  if (path_start == std::string::npos) {
    return;
  }
  const std::size_t query_mark = text.find('?', path_start);
  path = text.substr(path_start, query_mark == std::string::npos ? std::string::npos : query_mark - path_start);
  if (query_mark != std::string::npos) {
    query = text.substr(query_mark + 1);
  }
}

}  // namespace sorvane::extensions

extern "C" void parse_url(const char *text, char **protocol, char **host, char **path, char **query) {
  const sorvane::extensions::url parts{std::string(text)};
  *protocol = sorvane::extensions::copy_of(parts.protocol);
  *host = sorvane::extensions::copy_of(parts.host);
  *path = sorvane::extensions::copy_of(parts.path);
  *query = sorvane::extensions::copy_of(parts.query);
}
