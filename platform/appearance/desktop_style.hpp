// The GNOME desktop's colour scheme (org.gnome.desktop.interface color-scheme):
// "Dark" for 'prefer-dark', none otherwise or without the desktop's schema.
// GIO is loaded for it on the first call only, so that a run whose global
// settings file decides the appearance never loads the GIO stack.
#pragma once

#include <optional>
#include <string>

namespace sorvane::platform {

std::optional<std::string> style_from_desktop();

}  // namespace sorvane::platform
