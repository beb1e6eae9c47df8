// Every rendering option of the system, with its default and its storage key,
// and the renders that read them. One object per process, `Settings::shared()`,
// loads the stored options when it is first used and reloads them in place
// when the settings file changes.
//
// Thread affinity: the options carry no lock. Read, assign, reload and render
// on one thread; change monitoring delivers its reloads on the thread that
// started it, from that thread's GLib main loop, so a reload never runs in the
// middle of a render.
#pragma once

#include "platform/bundle/bundle.hpp"
#include "platform/product.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// libyaml's node tree, for the YAML header's conversion.
struct yaml_document_s;
struct yaml_node_s;

namespace sorvane::rendering {

namespace yaml {
struct Value;
struct Pair;
}  // namespace yaml

// Announces changed settings to every process of the user.
inline constexpr const char *SorvaneSettingsUpdated = SORVANE_DOMAIN "-settings-changed";

// Rendering appearance; `undefined` follows the desktop ("AppleInterfaceStyle").
enum class Appearance : int { undefined = 0, light = 1, dark = 2 };
// None for any other number.
std::optional<Appearance> make_appearance(std::int64_t raw_value);

// Language guessing for code blocks without a language; the number is what
// the code-highlighting extension receives.
enum class GuessEngine : int {
  none = 0,      // no guessing
  fast = 1,      // the content description of the file-magic database
  accurate = 2,  // the language detector
};
// None for any other number.
std::optional<GuessEngine> make_guess_engine(std::int64_t raw_value);

// Thrown by the Markdown render when the parser fails.
class CMARK_Error : public std::exception {
 public:
  enum Case { parser_create, parser_parse };

  explicit CMARK_Error(Case error_case) : case_(error_case) {}
  Case error_case() const { return case_; }
  // The error carries no text of its own: this is the generic description of
  // an error of this type.
  const char *what() const noexcept override;
  bool operator==(const CMARK_Error &other) const { return case_ == other.case_; }

 private:
  Case case_;
};

// The 39 options with their built-in defaults (stored key in brackets). One
// aggregate, so that returning to the defaults is one assignment that cannot
// forget an option.
struct SettingsOptions {
  bool autoLinkExtension = true;                // "autolink"
  bool checkboxExtension = false;               // "checkbox"
  bool emojiExtension = true;                   // "emoji"
  bool emojiImageOption = false;                // "emoji_image"
  bool headsExtension = true;                   // "heads"
  bool inlineImageExtension = true;             // "inlineimage"
  bool mentionExtension = false;                // "mention"
  bool strikethroughExtension = true;           // "strikethrough"
  bool strikethroughDoubleTildeOption = false;  // "strikethrough_doubletilde"
  bool syntaxHighlightExtension = true;         // "syntax"
  std::string syntaxThemeLight;                 // "syntax_light_theme"; empty: none chosen
  std::string syntaxBackgroundColorLight;       // "syntax_light_background"
  std::string syntaxThemeDark;                  // "syntax_dark_theme"
  std::string syntaxBackgroundColorDark;        // "syntax_dark_background"
  // "syntax_word_wrap"; below 1: no wrapping. Loaded values fit an int.
  std::int64_t syntaxWordWrapOption = 0;
  bool syntaxLineNumbersOption = false;  // "syntax_line_numbers"
  // "syntax_tabs"; loaded values fit an int and are at most Settings::kMaximumTabWidth.
  std::int64_t syntaxTabsOption = 4;
  std::string syntaxFontFamily;                  // "syntax_font_name"; empty: none chosen
  double syntaxFontSize = 10.0;                  // "syntax_font_size"
  GuessEngine guessEngine = GuessEngine::none;   // "guess-engine"
  bool tableExtension = true;                    // "table"
  bool tagFilterExtension = true;                // "tagfilter"
  bool taskListExtension = true;                 // "tasklist"
  bool yamlExtension = true;                     // "rmd"
  bool yamlExtensionAll = false;                 // "rmd_all"
  bool footnotesOption = true;                   // "footnote"
  bool hardBreakOption = false;                  // "hardbreak"
  bool noSoftBreakOption = false;                // "nosoftbreak"
  bool unsafeHTMLOption = false;                 // "unsafeHTML"
  bool smartQuotesOption = true;                 // "smartquote"
  bool validateUTFOption = false;                // "validateUTF"
  std::optional<std::filesystem::path> customCSS;  // "customCSS", stored as a path text
  bool customCSSOverride = false;                // "customCSS-override"
  bool openInlineLink = false;                   // "inline-link"
  bool renderAsCode = false;                     // "render-as-code"
  // Never stored. Off unless a caller asks: the legacy view marks every page,
  // resolves no relative path and loses the document on a clicked link.
  bool useLegacyPreview = false;
  std::optional<std::int64_t> qlWindowWidth;     // "ql-window-width"
  std::optional<std::int64_t> qlWindowHeight;    // "ql-window-height"
  bool debug = false;                            // "debug"

  bool operator==(const SettingsOptions &) const = default;
};

class Settings : public SettingsOptions {
 public:
  struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size &) const = default;
  };

  // The defaults domain and application group: the product identifier in
  // lower case.
  static constexpr const char *Domain = SORVANE_DOMAIN;

  // Made on first use with the stored options loaded.
  static Settings &shared();
  // The built-in defaults, never loaded.
  static Settings &factorySettings();
  // The folder of the main application's resources; set by the command-line
  // program before its first render.
  static inline std::optional<std::filesystem::path> appBundleUrl;

  // The application group's folder; none when the user has no data folder.
  static std::optional<std::filesystem::path> applicationSupportUrl();
  // The user's own style sheets.
  static std::optional<std::filesystem::path> stylesFolder();
  // The user's own colour schemes for code.
  static std::optional<std::filesystem::path> themesFolder();

  ~Settings();
  Settings(const Settings &) = delete;
  Settings &operator=(const Settings &) = delete;

  // A tab wider than this is taken as this wide: the engine allocates per column.
  static constexpr std::int64_t kMaximumTabWidth = 100;

  // (width, height) when both are stored and above 0, else (0, 0).
  Size qlWindowSize() const;

  // Found by `getResourceBundle()` on the first read, then kept.
  const platform::Bundle &resourceBundle();
  void setResourceBundle(platform::Bundle bundle);

  // --- Storage and change monitoring. ---
  // Reloads the options from the stored settings; wrong kinds and missing keys
  // leave an option as it was (the window sizes become none).
  void initFromDefaults();
  // Empties the stored settings and returns to the built-in defaults; true
  // only when the emptied settings are durably written.
  bool resetToFactory();
  // Each call adds one registration; the reloads run on the calling thread's
  // GLib main loop.
  void startMonitorChange();
  // Ends every registration of this object.
  void stopMonitorChange();
  // Reloads, then tells the reload observers.
  void handleSettingsChanged();
  // Called after each reload that a change notification starts, on the
  // monitoring thread: a view that shows the settings renders again without
  // reading the stored settings a second time. One handler per observer.
  void add_reload_observer(const void *observer, std::function<void()> handler);
  void remove_reload_observer(const void *observer);

  // --- Resources. ---
  // The contents of the user's style sheet `customCSS`, or none.
  std::optional<std::string> getCustomCSSCode() const;
  platform::Bundle getResourceBundle() const;
  // The resource folder "highlight", without a trailing "/".
  std::optional<std::string> getHighlightSupportPath();
  // A resource of the resource bundle decoded as UTF-8, or none.
  std::optional<std::string> getBundleContents(const std::string &forResource, const std::string &ofType);

  // --- Rendering (defined in settings_render*.cpp). ---
  // A Markdown file as an HTML body; throws CMARK_Error.
  std::string render(const std::filesystem::path &file, Appearance forAppearance,
                     const std::optional<std::string> &baseDir);
  // Markdown text as an HTML body; the file name only decides the YAML
  // header test. Throws CMARK_Error.
  std::string render(const std::string &text, const std::string &filename, Appearance forAppearance,
                     const std::string &baseDir);
  // The whole text as highlighted source, or none.
  std::optional<std::string> renderCode(const std::string &text, Appearance forAppearance,
                                        const std::string &baseDir);
  // The debug table, or "" when `debug` is off.
  std::string renderDebugInfo(Appearance forAppearance, const std::string &baseDir);
  // The complete page around a body made by the render just before.
  std::string getCompleteHTML(const std::string &title, const std::string &body, const std::string &header,
                              const std::string &footer, const std::filesystem::path &basedir,
                              Appearance forAppearance);

  // --- The YAML header of R Markdown documents (defined in yaml_header.cpp). ---
  // The header as a table (isHTML true) or, when it does not read as a
  // mapping or `tableExtension` is off, as a fenced "yaml" block that goes
  // back in front of the Markdown (isHTML false).
  std::string renderYamlHeader(std::string_view header, bool &isHTML) const;
  // Converts the node and everything below it; none past any bound. Pairs
  // whose key is not a scalar are left out.
  static std::optional<yaml::Value> parseYaml(yaml_document_s &document, const yaml_node_s &node);
  // The table of a mapping; the empty text for an empty one. Every key and
  // value is HTML-escaped.
  static std::string renderYaml(const std::vector<yaml::Pair> &pairs);

 private:
  friend class SettingsTestAccess;

  explicit Settings(bool noInitFromDefault = false);

  // Which road the last body took. Whole-file code rendering can fail and
  // hand the document to the Markdown road; the page built from that body
  // must then be a Markdown page, whatever `renderAsCode` says.
  enum class BodyRoad { none, markdown, highlighted_source };
  // Whether the page around the last body wraps highlighted source. Without a
  // body made before, `renderAsCode` decides.
  bool page_shows_highlighted_source() const;

  void sanitizeEmojiOption();

  std::optional<platform::Bundle> resource_bundle_;
  BodyRoad last_body_road_ = BodyRoad::none;
  bool isMonitoring = false;
  std::vector<std::pair<const void *, std::function<void()>>> reload_observers_;
  // Left by startMonitorChange for the destructor, so that a program that never
  // monitors the settings links no notification code (nor GIO beneath it).
  void (*stop_monitoring_at_end_)(Settings &) = nullptr;
};

}  // namespace sorvane::rendering
