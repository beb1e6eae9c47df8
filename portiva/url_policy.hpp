// Which URLs the link launcher hands on. It runs outside the preview's
// sandbox on behalf of document content, so it opens web-style addresses
// only: never local files, scripts or inline documents.
#pragma once

#include <cstddef>
#include <string_view>

namespace sorvane::portiva {

inline constexpr std::size_t kMaximumURLLength = 64 * 1024;

// An absolute RFC 3986 URI of at most kMaximumURLLength bytes, of printable
// ASCII, whose scheme is none of file, javascript, data, vbscript, about and
// blob (in any letter case). Outside its scheme and host it may hold blanks
// and "%" signs that start no escape, as web views pass them on.
bool is_openable_url(std::string_view url);

}  // namespace sorvane::portiva
