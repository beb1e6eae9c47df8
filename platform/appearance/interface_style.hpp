// The desktop's interface style, the value other platforms keep under
// "AppleInterfaceStyle" in their global defaults: "Dark" for a dark desktop,
// none otherwise.
//
// The global settings file ${XDG_CONFIG_HOME:-$HOME/.config}/sorvane/global.json
// decides when it has the key: {"AppleInterfaceStyle": "Dark"} (any text is
// taken as it is), or null for none. Without the key the GNOME desktop setting
// org.gnome.desktop.interface color-scheme decides: 'prefer-dark' gives "Dark".
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sorvane::platform {

inline constexpr const char *kInterfaceStyleKey = "AppleInterfaceStyle";

std::optional<std::string> interface_style();

// The global settings file; none when the user has no config folder.
std::optional<std::filesystem::path> global_settings_path();

}  // namespace sorvane::platform
