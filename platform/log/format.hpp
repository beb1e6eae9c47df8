// Internal: the parsed form of a log format.
#pragma once

#include "platform/log/log.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sorvane::platform::log {

// The unqualified state exists only during parsing; read_placeholder settles it before returning a
// placeholder.
enum class Privacy { unqualified, shown, redacted };

// Flags and field width are skipped by the parser and leave no trace here.
struct Placeholder {
  Privacy privacy = Privacy::unqualified;
  char conversion = 's';
  std::string length;  // "l", "ll", "z", ...
  // Negative means that a text is not shortened.
  int precision = -1;
  bool precision_from_argument = false;
};

using Piece = std::variant<std::string, Placeholder>;

std::vector<Piece> parse_format(std::string_view format);
std::string render(const std::vector<Piece> &pieces, const std::vector<Argument> &arguments, bool show_private);

}  // namespace sorvane::platform::log
