// The C entry points: pull each argument off the va_list by its conversion,
// then format and emit as the C++ side does.
#include "platform/log/format.hpp"

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace {

using sorvane::platform::log::Argument;
using sorvane::platform::log::Placeholder;

// Picks the type given to va_arg, which must match what the caller passed, because the list
// advances by that type and a wrong one misreads each later argument. "h" and "hh" end in the int
// case, since char and short are promoted to int in a variadic call.
Argument read_signed(const std::string &length, va_list &args) {
  if (length == "ll" || length == "q" || length == "j") return std::int64_t{va_arg(args, long long)};
  if (length == "l") return std::int64_t{va_arg(args, long)};
  if (length == "z" || length == "t") return std::int64_t{va_arg(args, std::ptrdiff_t)};
  return std::int64_t{va_arg(args, int)};
}

Argument read_unsigned(const std::string &length, va_list &args) {
  if (length == "ll" || length == "q" || length == "j") return std::uint64_t{va_arg(args, unsigned long long)};
  if (length == "l") return std::uint64_t{va_arg(args, unsigned long)};
  if (length == "z" || length == "t") return std::uint64_t{va_arg(args, std::size_t)};
  return std::uint64_t{va_arg(args, unsigned int)};
}

// Takes exactly one argument off the list. The default case serves f, g and e, as a float arrives
// promoted to double; a new letter accepted by read_placeholder needs its own case here unless it
// also carries a double.
Argument read_argument(const Placeholder &p, va_list &args) {
  switch (p.conversion) {
    case 's':
    case '@': {
      const char *text = va_arg(args, const char *);
      return std::string(text ? text : "(null)");
    }
    case 'd':
    case 'i':
    case 'c': return read_signed(p.length, args);
    case 'u':
    case 'x':
    case 'X': return read_unsigned(p.length, args);
    // Carried as an integer, which render_value prints in base 16 without a prefix.
    case 'p': return std::uint64_t{reinterpret_cast<std::uintptr_t>(va_arg(args, void *))};
    default: return double{va_arg(args, double)};
  }
}

}  // namespace

extern "C" void sorvane_log_vwrite(sorvane_log *log, sorvane_log_level level, const char *format, va_list args) {
  if (format == nullptr || !sorvane::platform::log::is_recorded(static_cast<sorvane::platform::log::Level>(level)))
    return;
  const auto pieces = sorvane::platform::log::parse_format(format);
  std::vector<Argument> arguments;
  va_list copy;
  // Where va_list is an array type, the parameter has decayed to a pointer and could not bind to
  // the helpers' va_list reference; a local copy can.
  va_copy(copy, args);
  for (const auto &piece : pieces) {
    const auto *p = std::get_if<Placeholder>(&piece);
    if (p == nullptr) continue;
    // For "%.*s" the int comes before the text, so one placeholder yields two arguments here, and
    // render takes them in the same order.
    if (p->precision_from_argument) arguments.emplace_back(std::int64_t{va_arg(copy, int)});
    // Read even when the value will be redacted, to keep the list in step for later placeholders.
    arguments.push_back(read_argument(*p, copy));
  }
  va_end(copy);
  sorvane::platform::log::emit(
      log, static_cast<sorvane::platform::log::Level>(level),
      sorvane::platform::log::render(pieces, arguments, sorvane::platform::log::private_values_shown()));
}

extern "C" void sorvane_log_write(sorvane_log *log, sorvane_log_level level, const char *format, ...) {
  va_list args;
  va_start(args, format);
  sorvane_log_vwrite(log, level, format, args);
  va_end(args);
}
