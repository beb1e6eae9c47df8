// Loading the options from the user's stored settings.
#include "rendering/settings.hpp"

#include "platform/defaults/user_defaults.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <variant>

namespace sorvane::rendering {

namespace {

// The upper bound travels with the row, while the lower bound is INT_MIN for each integer row. A
// row that names just its member gets INT_MAX; "syntax_tabs" sets a tighter limit.
struct IntegerOption {
  std::int64_t SettingsOptions::*member;
  // libtintara takes an int: larger stored values saturate instead of wrapping.
  std::int64_t maximum = INT_MAX;
};
// The two empty types carry no member because their loader overloads name the field themselves.
// They exist to be distinct types, so that std::visit can choose the conversion.
struct GuessEngineOption {};
struct CustomCSSOption {};
// The member is itself optional: no value is a state of its own here, and the loader can return a
// size to it.
struct WindowSizeOption {
  std::optional<std::int64_t> SettingsOptions::*member;
};

using Option = std::variant<bool SettingsOptions::*, std::string SettingsOptions::*, IntegerOption,
                            double SettingsOptions::*,
                            GuessEngineOption, CustomCSSOption, WindowSizeOption>;

// The kind of conversion follows from the alternative held in `option`. A new alternative needs a
// matching call operator in OptionLoader, or the std::visit in initFromDefaults does not compile.
struct StoredOption {
  const char *key;
  Option option;
};

// In reading order; every option except `useLegacyPreview`, which is never
// stored.
const StoredOption kStoredOptions[] = {
    {"table", &SettingsOptions::tableExtension},
    {"autolink", &SettingsOptions::autoLinkExtension},
    {"tagfilter", &SettingsOptions::tagFilterExtension},
    {"tasklist", &SettingsOptions::taskListExtension},
    {"rmd", &SettingsOptions::yamlExtension},
    {"rmd_all", &SettingsOptions::yamlExtensionAll},
    {"strikethrough", &SettingsOptions::strikethroughExtension},
    {"strikethrough_doubletilde", &SettingsOptions::strikethroughDoubleTildeOption},
    {"mention", &SettingsOptions::mentionExtension},
    {"checkbox", &SettingsOptions::checkboxExtension},
    {"heads", &SettingsOptions::headsExtension},
    {"syntax", &SettingsOptions::syntaxHighlightExtension},
    {"syntax_light_theme", &SettingsOptions::syntaxThemeLight},
    {"syntax_light_background", &SettingsOptions::syntaxBackgroundColorLight},
    {"syntax_dark_theme", &SettingsOptions::syntaxThemeDark},
    {"syntax_dark_background", &SettingsOptions::syntaxBackgroundColorDark},
    {"syntax_word_wrap", IntegerOption{&SettingsOptions::syntaxWordWrapOption}},
    {"syntax_line_numbers", &SettingsOptions::syntaxLineNumbersOption},
    {"syntax_tabs", IntegerOption{&SettingsOptions::syntaxTabsOption, Settings::kMaximumTabWidth}},
    {"syntax_font_name", &SettingsOptions::syntaxFontFamily},
    {"syntax_font_size", &SettingsOptions::syntaxFontSize},
    {"emoji", &SettingsOptions::emojiExtension},
    {"inlineimage", &SettingsOptions::inlineImageExtension},
    {"emoji_image", &SettingsOptions::emojiImageOption},
    {"hardbreak", &SettingsOptions::hardBreakOption},
    {"nosoftbreak", &SettingsOptions::noSoftBreakOption},
    {"unsafeHTML", &SettingsOptions::unsafeHTMLOption},
    {"validateUTF", &SettingsOptions::validateUTFOption},
    {"smartquote", &SettingsOptions::smartQuotesOption},
    {"footnote", &SettingsOptions::footnotesOption},
    {"customCSS", CustomCSSOption{}},
    {"customCSS-override", &SettingsOptions::customCSSOverride},
    {"guess-engine", GuessEngineOption{}},
    {"debug", &SettingsOptions::debug},
    {"inline-link", &SettingsOptions::openInlineLink},
    {"render-as-code", &SettingsOptions::renderAsCode},
    {"ql-window-width", WindowSizeOption{&SettingsOptions::qlWindowWidth}},
    {"ql-window-height", WindowSizeOption{&SettingsOptions::qlWindowHeight}},
};

// A NUL would cut the text short where it becomes a path or a theme name.
std::optional<std::string> stored_text(const platform::DefaultsDomain &domain, const char *key) {
  auto text = domain.text(key);
  // An absent text and one with a NUL give the same answer, so callers keep the current value in
  // both cases. An empty text passes.
  if (!text || text->find('\0') != std::string::npos) return std::nullopt;
  return text;
}

// An absolute text is used as it stands. "a.css" becomes a file in the styles folder when there is
// one, and otherwise a file in the current directory. Whether the file exists is not checked here.
std::optional<std::filesystem::path> custom_css_location(const std::string &text) {
  if (text.starts_with("/")) return std::filesystem::path(text);
  if (auto styles = Settings::stylesFolder()) return *styles / text;
  // A relative name means the directory current at the load, as a file URL
  // made from it would.
  std::error_code error;
  // The overload with an error code reports a current directory that cannot be determined instead
  // of throwing, so loading goes on without this option.
  auto absolute = std::filesystem::absolute(text, error);
  if (error) return std::nullopt;
  return absolute;
}

// Applies one row of the table to the settings; the argument's type selects the conversion. An
// absent or unusable value leaves the member as it was, except for window sizes. It holds
// references, so it must not outlive the settings or the domain.
class OptionLoader {
 public:
  OptionLoader(SettingsOptions &settings, const platform::DefaultsDomain &domain, const char *key)
      : settings_(settings), domain_(domain), key_(key) {}

  void operator()(bool SettingsOptions::*member) const {
    if (auto value = domain_.boolean(key_)) settings_.*member = *value;
  }
  void operator()(std::string SettingsOptions::*member) const {
    if (auto value = stored_text(domain_, key_)) settings_.*member = *value;
  }
  void operator()(const IntegerOption &option) const {
    // With the default maximum, a stored 3000000000 becomes 2147483647. The explicit template
    // argument is needed because the bounds and the value differ in type.
    if (auto value = domain_.integer(key_)) settings_.*option.member = std::clamp<std::int64_t>(*value, INT_MIN, option.maximum);
  }
  void operator()(double SettingsOptions::*member) const {
    // NaN and the infinities count as unusable and keep the current number.
    if (auto value = domain_.real(key_); value && std::isfinite(*value)) settings_.*member = *value;
  }
  void operator()(GuessEngineOption) const {
    // Two conditions must hold: a stored integer, and a number that make_guess_engine accepts.
    // Otherwise the current engine stays.
    if (auto value = domain_.integer(key_))
      if (auto engine = make_guess_engine(*value)) settings_.guessEngine = *engine;
  }
  void operator()(CustomCSSOption) const {
    auto value = stored_text(domain_, key_);
    // Joined to the styles folder, an empty name would yield the folder itself, so it is treated
    // like an absent one.
    if (!value || value->empty()) return;
    if (auto location = custom_css_location(*value)) settings_.customCSS = *location;
  }
  void operator()(const WindowSizeOption &option) const {
    auto value = domain_.integer(key_);
    // This overload assigns in each case: an absent, zero or negative size clears the member.
    // Loading again therefore drops a size that is no longer stored, where the other overloads
    // would keep it.
    settings_.*option.member = value && *value > 0 ? value : std::nullopt;
  }

 private:
  SettingsOptions &settings_;
  const platform::DefaultsDomain &domain_;
  const char *key_;
};

}  // namespace

// Lays the stored values over those the object already holds; it does not first return the object
// to the built-in values.
void Settings::initFromDefaults() {
  // A missing domain is read as an empty one, so the loop still runs and clears the window sizes.
  const platform::DefaultsDomain domain =
      platform::UserDefaults().persistentDomain(Domain).value_or(platform::DefaultsDomain());
  for (const auto &stored : kStoredOptions) std::visit(OptionLoader(*this, domain, stored.key), stored.option);
  // This has to follow the loop: it reads two loaded emoji options and may override the loaded
  // "unsafeHTML".
  sanitizeEmojiOption();
}

// Works in one direction: emoji and emoji images both on force raw HTML on, even if it was stored
// as off. Turning the images off later does not restore the earlier value.
void Settings::sanitizeEmojiOption() {
  // Emoji images are inserted as raw HTML, which is dropped without it.
  if (emojiExtension && emojiImageOption) unsafeHTMLOption = true;
}

}  // namespace sorvane::rendering
