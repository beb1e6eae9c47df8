// The placeholder formatter shared by the C and C++ sides of the log. Document
// text only ever arrives as an argument, never as the format.
#include "platform/log/format.hpp"

#include <charconv>
#include <cstring>

namespace sorvane::platform::log {

namespace {

constexpr std::string_view kRedacted = "<private>";

bool is_length_modifier(char c) { return std::strchr("hlqjzt", c) != nullptr; }
// A space counts as a flag, as in printf, so "50% done" contains a placeholder with the conversion
// d.
bool is_flag_or_width(char c) { return std::strchr("-+ #0123456789", c) != nullptr; }

// Reads the conversion after a '%' at `format[pos]`; advances `pos` past it.
std::optional<Placeholder> read_placeholder(std::string_view format, std::size_t &pos) {
  // All scanning moves the local index; pos changes only on success, so a failed attempt consumes
  // nothing.
  Placeholder p;
  std::size_t i = pos;
  if (i < format.size() && format[i] == '{') {
    const std::size_t close = format.find('}', i);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view qualifier = format.substr(i + 1, close - i - 1);
    // Only the start of the qualifier is compared, so "public,x" counts as public. Any other
    // qualifier leaves the privacy to the default chosen by conversion below.
    if (qualifier.starts_with("public")) p.privacy = Privacy::shown;
    else if (qualifier.starts_with("private")) p.privacy = Privacy::redacted;
    i = close + 1;
  }
  while (i < format.size() && is_flag_or_width(format[i])) ++i;
  if (i < format.size() && format[i] == '.') {
    ++i;
    if (i < format.size() && format[i] == '*') {
      p.precision_from_argument = true;
      ++i;
    } else {
      int value = 0;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') value = value * 10 + (format[i++] - '0');
      // A dot without digits gives 0, not the "no precision" value -1, so "%{public}.s" prints an
      // empty text.
      p.precision = value;
    }
  }
  while (i < format.size() && is_length_modifier(format[i])) p.length.push_back(format[i++]);
  if (i >= format.size()) return std::nullopt;
  p.conversion = format[i];
  if (std::strchr("sdiuxXfgecp@", p.conversion) == nullptr) return std::nullopt;
  // Has to wait until the conversion letter is known, because the default depends on it.
  if (p.privacy == Privacy::unqualified) {
    p.privacy = (p.conversion == 's' || p.conversion == '@') ? Privacy::redacted : Privacy::shown;
  }
  pos = i + 1;
  return p;
}

// 64 characters hold any 64-bit integer in base 10 or 16. A negative value keeps its sign in base
// 16 too: -255 gives "-ff".
template <typename T>
std::string number_text(T value, int base = 10) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
  return std::string(buffer, result.ptr);
}

// Without a format argument to_chars writes the shortest text that reads back as the same double,
// so 0.1 gives "0.1".
std::string double_text(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The kind held by the argument decides how it is printed, and the conversion letter only refines
// it: a text given to "%d" still prints as text, and a number given to "%s" prints in base 10.
std::string render_value(const Placeholder &p, const Argument &argument) {
  const int base = (p.conversion == 'x' || p.conversion == 'X' || p.conversion == 'p') ? 16 : 10;
  if (const auto *text = std::get_if<std::string>(&argument)) {
    // Precision counts bytes and only shortens: 3 turns "abcdef" into "abc", while 10 leaves it
    // whole.
    if (p.precision >= 0 && static_cast<std::size_t>(p.precision) < text->size()) return text->substr(0, p.precision);
    return *text;
  }
  if (const auto *value = std::get_if<std::int64_t>(&argument)) {
    if (p.conversion == 'c') return std::string(1, static_cast<char>(*value));
    return number_text(*value, base);
  }
  if (const auto *value = std::get_if<std::uint64_t>(&argument)) return number_text(*value, base);
  // Double is the one alternative left after the three tests above.
  return double_text(std::get<double>(argument));
}

}  // namespace

// Collects plain characters in one literal and closes it when a placeholder begins, so
// neighbouring text stays in a single piece. "n=%d%%" becomes the literal "n=", a placeholder d
// and the literal "%".
std::vector<Piece> parse_format(std::string_view format) {
  std::vector<Piece> pieces;
  std::string literal;
  std::size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos++];
    if (c != '%') {
      literal.push_back(c);
      continue;
    }
    if (pos < format.size() && format[pos] == '%') {
      literal.push_back('%');
      ++pos;
      continue;
    }
    std::size_t after = pos;
    auto placeholder = read_placeholder(format, after);
    if (!placeholder) {
      // Only the percent sign is kept and pos still points just after it, so the characters that
      // follow are read again as plain text: "50%!" comes out unchanged.
      literal.push_back('%');
      continue;
    }
    if (!literal.empty()) pieces.emplace_back(std::move(literal));
    // A moved-from string has an unspecified value, so it is cleared before it collects the next
    // literal.
    literal.clear();
    pieces.emplace_back(*placeholder);
    pos = after;
  }
  if (!literal.empty()) pieces.emplace_back(std::move(literal));
  return pieces;
}

// Walks the pieces with one running index into the arguments, so both must be in the same order.
// Arguments beyond the last placeholder are ignored.
std::string render(const std::vector<Piece> &pieces, const std::vector<Argument> &arguments, bool show_private) {
  std::string out;
  std::size_t next = 0;
  for (const auto &piece : pieces) {
    if (const auto *literal = std::get_if<std::string>(&piece)) {
      out += *literal;
      continue;
    }
    // A copy, so that a precision taken from the arguments does not alter the parsed pieces.
    Placeholder p = std::get<Placeholder>(piece);
    if (p.precision_from_argument) {
      if (next < arguments.size()) {
        if (const auto *v = std::get_if<std::int64_t>(&arguments[next])) p.precision = static_cast<int>(*v);
      }
      // Advances even when the argument was absent or not a signed integer, so the value is still
      // looked for in the slot after it. A negative precision means no limit.
      ++next;
    }
    if (next >= arguments.size()) {
      out += "(missing)";
      continue;
    }
    // The index moves on for redacted values as well, which keeps later placeholders matched to
    // their own arguments.
    const Argument &argument = arguments[next++];
    out += (p.privacy == Privacy::redacted && !show_private) ? std::string(kRedacted) : render_value(p, argument);
  }
  return out;
}

std::string format_message(std::string_view format, const std::vector<Argument> &arguments, bool show_private) {
  return render(parse_format(format), arguments, show_private);
}

}  // namespace sorvane::platform::log
