// Loading the options from the user's stored settings.
#include "rendering/settings.hpp"

#include "platform/defaults/user_defaults.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <variant>

namespace sorvane {

namespace {

struct IntegerOption {
  std::int64_t Settings::*member;
  // libtintara takes an int: larger stored values saturate instead of wrapping.
  std::int64_t maximum = INT_MAX;
};
struct GuessEngineOption {};
struct CustomCSSOption {};
struct WindowSizeOption {
  std::optional<std::int64_t> Settings::*member;
};

using Option = std::variant<bool Settings::*, std::string Settings::*, IntegerOption, double Settings::*,
                            GuessEngineOption, CustomCSSOption, WindowSizeOption>;

struct StoredOption {
  const char *key;
  Option option;
};

// In reading order; every option except `useLegacyPreview`.
const StoredOption kStoredOptions[] = {
    {"table", &Settings::tableExtension},
    {"autolink", &Settings::autoLinkExtension},
    {"tagfilter", &Settings::tagFilterExtension},
    {"tasklist", &Settings::taskListExtension},
    {"rmd", &Settings::yamlExtension},
    {"rmd_all", &Settings::yamlExtensionAll},
    {"strikethrough", &Settings::strikethroughExtension},
    {"strikethrough_doubletilde", &Settings::strikethroughDoubleTildeOption},
    {"mention", &Settings::mentionExtension},
    {"checkbox", &Settings::checkboxExtension},
    {"heads", &Settings::headsExtension},
    {"syntax", &Settings::syntaxHighlightExtension},
    {"syntax_light_theme", &Settings::syntaxThemeLight},
    {"syntax_light_background", &Settings::syntaxBackgroundColorLight},
    {"syntax_dark_theme", &Settings::syntaxThemeDark},
    {"syntax_dark_background", &Settings::syntaxBackgroundColorDark},
    {"syntax_word_wrap", IntegerOption{&Settings::syntaxWordWrapOption}},
    {"syntax_line_numbers", &Settings::syntaxLineNumbersOption},
    {"syntax_tabs", IntegerOption{&Settings::syntaxTabsOption, Settings::kMaximumTabWidth}},
    {"syntax_font_name", &Settings::syntaxFontFamily},
    {"syntax_font_size", &Settings::syntaxFontSize},
    {"emoji", &Settings::emojiExtension},
    {"inlineimage", &Settings::inlineImageExtension},
    {"emoji_image", &Settings::emojiImageOption},
    {"hardbreak", &Settings::hardBreakOption},
    {"nosoftbreak", &Settings::noSoftBreakOption},
    {"unsafeHTML", &Settings::unsafeHTMLOption},
    {"validateUTF", &Settings::validateUTFOption},
    {"smartquote", &Settings::smartQuotesOption},
    {"footnote", &Settings::footnotesOption},
    {"customCSS", CustomCSSOption{}},
    {"customCSS-override", &Settings::customCSSOverride},
    {"guess-engine", GuessEngineOption{}},
    {"debug", &Settings::debug},
    {"inline-link", &Settings::openInlineLink},
    {"render-as-code", &Settings::renderAsCode},
    {"ql-window-width", WindowSizeOption{&Settings::qlWindowWidth}},
    {"ql-window-height", WindowSizeOption{&Settings::qlWindowHeight}},
};

// A NUL would cut the text short where it becomes a path or a theme name.
std::optional<std::string> stored_text(const platform::DefaultsDomain &domain, const char *key) {
  auto text = domain.text(key);
  if (!text || text->find('\0') != std::string::npos) return std::nullopt;
  return text;
}

std::optional<std::filesystem::path> custom_css_location(const std::string &text) {
  if (text.starts_with("/")) return std::filesystem::path(text);
  if (auto styles = Settings::stylesFolder()) return *styles / text;
  // Renders change the working directory, so a relative name is fixed now.
  std::error_code error;
  auto absolute = std::filesystem::absolute(text, error);
  if (error) return std::nullopt;
  return absolute;
}

class OptionLoader {
 public:
  OptionLoader(Settings &settings, const platform::DefaultsDomain &domain, const char *key)
      : settings_(settings), domain_(domain), key_(key) {}

  void operator()(bool Settings::*member) const {
    if (auto value = domain_.boolean(key_)) settings_.*member = *value;
  }
  void operator()(std::string Settings::*member) const {
    if (auto value = stored_text(domain_, key_)) settings_.*member = *value;
  }
  void operator()(const IntegerOption &option) const {
    if (auto value = domain_.integer(key_)) settings_.*option.member = std::clamp<std::int64_t>(*value, INT_MIN, option.maximum);
  }
  void operator()(double Settings::*member) const {
    if (auto value = domain_.real(key_); value && std::isfinite(*value)) settings_.*member = *value;
  }
  void operator()(GuessEngineOption) const {
    if (auto value = domain_.integer(key_))
      if (auto engine = makeGuessEngine(*value)) settings_.guessEngine = *engine;
  }
  void operator()(CustomCSSOption) const {
    auto value = stored_text(domain_, key_);
    if (!value || value->empty()) return;
    if (auto location = custom_css_location(*value)) settings_.customCSS = *location;
  }
  void operator()(const WindowSizeOption &option) const {
    auto value = domain_.integer(key_);
    settings_.*option.member = value && *value > 0 ? value : std::nullopt;
  }

 private:
  Settings &settings_;
  const platform::DefaultsDomain &domain_;
  const char *key_;
};

}  // namespace

void Settings::initFromDefaults() {
  const platform::DefaultsDomain domain =
      platform::UserDefaults().persistentDomain(Domain).value_or(platform::DefaultsDomain());
  for (const auto &stored : kStoredOptions) std::visit(OptionLoader(*this, domain, stored.key), stored.option);
  sanitizeEmojiOption();
}

void Settings::sanitizeEmojiOption() {
  // Emoji images are inserted as raw HTML, which is dropped without it.
  if (emojiExtension && emojiImageOption) unsafeHTMLOption = true;
}

// Every option except `useLegacyPreview`, which is never stored.
void Settings::copyStoredOptions(const Settings &from) {
  autoLinkExtension = from.autoLinkExtension;
  checkboxExtension = from.checkboxExtension;
  emojiExtension = from.emojiExtension;
  emojiImageOption = from.emojiImageOption;
  headsExtension = from.headsExtension;
  inlineImageExtension = from.inlineImageExtension;
  mentionExtension = from.mentionExtension;
  strikethroughExtension = from.strikethroughExtension;
  strikethroughDoubleTildeOption = from.strikethroughDoubleTildeOption;
  syntaxHighlightExtension = from.syntaxHighlightExtension;
  syntaxThemeLight = from.syntaxThemeLight;
  syntaxBackgroundColorLight = from.syntaxBackgroundColorLight;
  syntaxThemeDark = from.syntaxThemeDark;
  syntaxBackgroundColorDark = from.syntaxBackgroundColorDark;
  syntaxWordWrapOption = from.syntaxWordWrapOption;
  syntaxLineNumbersOption = from.syntaxLineNumbersOption;
  syntaxTabsOption = from.syntaxTabsOption;
  syntaxFontFamily = from.syntaxFontFamily;
  syntaxFontSize = from.syntaxFontSize;
  guessEngine = from.guessEngine;
  tableExtension = from.tableExtension;
  tagFilterExtension = from.tagFilterExtension;
  taskListExtension = from.taskListExtension;
  yamlExtension = from.yamlExtension;
  yamlExtensionAll = from.yamlExtensionAll;
  footnotesOption = from.footnotesOption;
  hardBreakOption = from.hardBreakOption;
  noSoftBreakOption = from.noSoftBreakOption;
  unsafeHTMLOption = from.unsafeHTMLOption;
  smartQuotesOption = from.smartQuotesOption;
  validateUTFOption = from.validateUTFOption;
  customCSS = from.customCSS;
  customCSSOverride = from.customCSSOverride;
  openInlineLink = from.openInlineLink;
  renderAsCode = from.renderAsCode;
  qlWindowWidth = from.qlWindowWidth;
  qlWindowHeight = from.qlWindowHeight;
  debug = from.debug;
}

}  // namespace sorvane
