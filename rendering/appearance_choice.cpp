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

// The appearance reaches a page only through the code theme and background
// that the two settings above select: whole-file code rendering (its theme
// rules the page's style sheet too) and the code extension, which a debug
// table also shows. Code mode falls back to the Markdown road when the source
// cannot be coloured, so both are weighed then.
bool pages_differ_by_appearance(const Settings &settings) {
  if (settings.renderAsCode &&
      whole_file_code_theme(settings, Appearance::light) != whole_file_code_theme(settings, Appearance::dark)) {
    return true;
  }
  if (!settings.syntaxHighlightExtension) return false;
  return code_theme_setting(settings, true) != code_theme_setting(settings, false) ||
         code_background_setting(settings, true) != code_background_setting(settings, false);
}

}  // namespace sorvane::rendering
