#include "rendering/appearance_choice.hpp"

#include "platform/appearance/interface_style.hpp"

namespace sorvane::rendering {

bool usesLightSettings(Appearance appearance) {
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

std::string codeTheme(const Settings &settings, bool light) {
  if (light) return settings.syntaxThemeLight.empty() ? "acid" : settings.syntaxThemeLight;
  return settings.syntaxThemeDark.empty() ? "zenburn" : settings.syntaxThemeDark;
}

std::string codeTheme(const Settings &settings, Appearance appearance) {
  return codeTheme(settings, usesLightSettings(appearance));
}

}  // namespace sorvane::rendering
