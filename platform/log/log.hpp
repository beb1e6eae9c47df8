// C++ side of the system log: typed arguments instead of va_list, the same
// placeholders and sinks as the C interface, and a memory sink for tests.
#pragma once

#include "platform/log/log.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace sorvane::platform::log {

enum class Level { debug = SORVANE_LOG_DEBUG, info = SORVANE_LOG_INFO, error = SORVANE_LOG_ERROR };

// One formatted argument. Texts and numbers keep their kind so that the
// formatter can print them whatever conversion letter the format uses.
using Argument = std::variant<std::string, std::int64_t, std::uint64_t, double>;

template <typename T>
Argument to_argument(const T &value) {
  if constexpr (std::is_same_v<T, bool>) {
    return std::int64_t{value ? 1 : 0};
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return std::int64_t{value};
  } else if constexpr (std::is_integral_v<T>) {
    return std::uint64_t{value};
  } else if constexpr (std::is_enum_v<T>) {
    return std::int64_t{static_cast<std::int64_t>(value)};
  } else if constexpr (std::is_floating_point_v<T>) {
    return double{value};
  } else if constexpr (std::is_convertible_v<const T &, const char *>) {
    const char *text = value;
    return std::string(text ? text : "(null)");
  } else {
    return std::string(std::string_view(value));
  }
}

// Renders `format` with its placeholders filled; private values are redacted
// unless `show_private`.
std::string format_message(std::string_view format, const std::vector<Argument> &arguments, bool show_private);

// Whether private values are shown (SORVANE_LOG_PRIVATE=1).
bool private_values_shown();

// The environment (SORVANE_LOG, SORVANE_LOG_LEVEL, SORVANE_LOG_PRIVATE) is
// read with the first message and kept; a test that changes it has it read
// again with this.
void reread_environment();

// Whether any sink takes a message of this level: one that none takes is not
// even formatted.
bool is_recorded(Level level);

// Hands a finished message to the sinks.
void emit(sorvane_log *handle, Level level, const std::string &message);

class Handle {
 public:
  Handle(std::string_view subsystem, std::string_view category);
  explicit Handle(sorvane_log *handle) : handle_(handle) {}

  template <typename... Args>
  void debug(std::string_view format, const Args &...args) const { write(Level::debug, format, args...); }
  template <typename... Args>
  void info(std::string_view format, const Args &...args) const { write(Level::info, format, args...); }
  template <typename... Args>
  void error(std::string_view format, const Args &...args) const { write(Level::error, format, args...); }

  template <typename... Args>
  void write(Level level, std::string_view format, const Args &...args) const {
    if (!is_recorded(level)) return;
    std::vector<Argument> arguments{to_argument(args)...};
    emit(handle_, level, format_message(format, arguments, private_values_shown()));
  }

  sorvane_log *native() const { return handle_; }
  std::string_view subsystem() const { return sorvane_log_subsystem(handle_); }
  std::string_view category() const { return sorvane_log_category(handle_); }
  bool operator==(const Handle &other) const { return handle_ == other.handle_; }

 private:
  sorvane_log *handle_;
};

struct Record {
  std::string subsystem;
  std::string category;
  Level level;
  std::string message;
};

// Records every message (all levels) for as long as it lives; for tests.
class MemorySink {
 public:
  MemorySink();
  ~MemorySink();
  MemorySink(const MemorySink &) = delete;
  MemorySink &operator=(const MemorySink &) = delete;

  std::vector<Record> records() const;
  // Messages of one category, in order.
  std::vector<std::string> messages(std::string_view category) const;
  void clear();

  void add(Record record);

 private:
  mutable std::mutex mutex_;
  std::vector<Record> records_;
};

}  // namespace sorvane::platform::log
