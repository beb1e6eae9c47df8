// The four parts of a URL text. No percent-decoding, port or user parsing and
// no validation: the split only has to tell "scheme://host/path?query" apart
// from a plain file path.
#pragma once

#include <string>

namespace sorvane::extensions {

class url {
 public:
  // Without "://" the whole text, lower-cased, is the protocol and the other
  // parts stay empty.
  explicit url(const std::string &text);

  std::string protocol;  // lower-cased
  std::string host;      // lower-cased
  std::string path;      // from the first "/" after the host, without the query
  std::string query;     // after the first "?" of the path, fragment included
};

}  // namespace sorvane::extensions
