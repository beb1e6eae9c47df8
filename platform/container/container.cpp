/*
 * Places a group's folder directly under the data home, refusing an empty name or one with a slash
 * before looking up the home.
 */
#include "platform/container/container.hpp"

#include "platform/container/xdg.hpp"

namespace sorvane::platform {

std::optional<std::filesystem::path> group_container(std::string_view group) {
  if (group.empty() || group.find('/') != std::string_view::npos) return std::nullopt;
  auto home = data_home();
  if (!home) return std::nullopt;
  return *home / std::string(group);
}

}  // namespace sorvane::platform
