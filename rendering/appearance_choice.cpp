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

const std::string &codeThemeSetting(const Settings &settings, bool light) {
  return light ? settings.syntaxThemeLight : settings.syntaxThemeDark;
}

const std::string &codeBackgroundSetting(const Settings &settings, bool light) {
  return light ? settings.syntaxBackgroundColorLight : settings.syntaxBackgroundColorDark;
}

std::string wholeFileCodeTheme(const Settings &settings, Appearance appearance) {
  const bool light = usesLightSettings(appearance);
  const std::string &theme = codeThemeSetting(settings, light);
  if (!theme.empty()) return theme;
  return light ? "acid" : "zenburn";
}

}  // namespace sorvane::rendering
