// An error as a preview host receives it: a domain, a code and a text for
// people.
#pragma once

#include <string>

namespace sorvane::platform::quicklook {

struct Error {
  std::string domain;
  long code = 0;
  std::string localizedDescription;

  bool operator==(const Error &) const = default;
};

inline constexpr const char *kCancelledDomain = "org.sorvane.Sorvane.PreviewCancelled";

}  // namespace sorvane::platform::quicklook
