// The shared folder of an application group: the one place where the
// programs of one product keep files that belong to the user.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace sorvane::platform {

// <data home>/<group>; none when the user has no data home. The folder is
// named, not created: reading settings must not leave folders behind.
std::optional<std::filesystem::path> group_container(std::string_view group);

}  // namespace sorvane::platform
