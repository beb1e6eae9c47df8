// The user's base folders as the XDG base-directory rules give them. A
// variable that is unset, empty or relative is ignored (the rules call a
// relative value invalid); without HOME the fallback does not exist.
#pragma once

#include <filesystem>
#include <optional>

namespace sorvane::platform {

// ${XDG_CONFIG_HOME:-$HOME/.config}
std::optional<std::filesystem::path> config_home();
// ${XDG_DATA_HOME:-$HOME/.local/share}
std::optional<std::filesystem::path> data_home();

}  // namespace sorvane::platform
