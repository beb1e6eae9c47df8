/*
 * Picks the light or dark variant of the code settings for a given appearance, asking the desktop
 * only when the appearance is undefined.
 */
#include "rendering/appearance_choice.hpp"

#include "platform/appearance/interface_style.hpp"

namespace sorvane::rendering {

bool uses_light_settings(Appearance appearance) {
  switch (appearance) {
    case Appearance::light:
      return true;
    case Appearance::dark:
      return false;
    case Appearance::undefined:
      break;
  }
  return platform::interface_style().value_or("Light") == "Light";
}

const std::string &code_theme_setting(const Settings &settings, bool light) {
  return light ? settings.syntaxThemeLight : settings.syntaxThemeDark;
}

const std::string &code_background_setting(const Settings &settings, bool light) {
  return light ? settings.syntaxBackgroundColorLight : settings.syntaxBackgroundColorDark;
}

// Returns a copy, since the fallback names are literals and not stored settings. With an undefined
// appearance, a "Dark" desktop and no dark theme set, the result is "zenburn".
std::string whole_file_code_theme(const Settings &settings, Appearance appearance) {
  const bool light = uses_light_settings(appearance);
  const std::string &theme = code_theme_setting(settings, light);
  if (!theme.empty()) return theme;
  return light ? "acid" : "zenburn";
}

}  // namespace sorvane::rendering
