/*
 * Picks each base folder from its own variable first and from HOME second, reading the environment
 * on every call.
 */
#include "platform/container/xdg.hpp"

#include <cstdlib>

namespace sorvane::platform {

namespace {

std::optional<std::filesystem::path> absolute_variable(const char *name) {
  const char *value = std::getenv(name);
  // Testing the first character covers the empty value too, since that holds just the terminating
  // NUL.
  if (value == nullptr || *value != '/') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> base_folder(const char *variable, const char *below_home) {
  if (auto explicit_folder = absolute_variable(variable)) return explicit_folder;
  // HOME=/home/user with ".config" gives /home/user/.config.
  if (auto home = absolute_variable("HOME")) return *home / below_home;
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> config_home() { return base_folder("XDG_CONFIG_HOME", ".config"); }

std::optional<std::filesystem::path> data_home() { return base_folder("XDG_DATA_HOME", ".local/share"); }

}  // namespace sorvane::platform
