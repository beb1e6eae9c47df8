/*
 * Loads JSON settings files into a prepared Settings object through initFromDefaults and compares
 * the fields afterwards. Most cases are rows of one table, each pairing a fixture with a check
 * function and the exact number of error records expected. Rules that need a second load, a
 * changed environment or generated content have tests of their own. A TemporaryUser has to exist
 * before the load, because it decides which folders the load looks in. The last test goes through
 * Settings::shared(), which loads by itself.
 */
#include "platform/log/log.hpp"
#include "rendering/settings.hpp"
#include "tests/rendering/settings_test_access.hpp"

#include <climits>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace sorvane::rendering {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryUser;

// Reads in binary so that the bytes can be compared with a stored file later. A name that cannot
// be opened gives an empty string, not a test failure.
std::string fixture(const std::string &name) {
  std::ifstream in(fs::path(SORVANE_TEST_FIXTURES) / "settings" / name, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// The state every case starts from: the built-in defaults, plus values that
// show whether a load left the window sizes and the style sheet alone.
std::unique_ptr<Settings> settings_before_loading() {
  // Passing true makes the object without loading, so each test decides when the file is read. The
  // three values below all differ from the built-in defaults, which are none.
  auto settings = SettingsTestAccess::make(true);
  settings->qlWindowWidth = 11;
  settings->qlWindowHeight = 22;
  settings->customCSS = fs::path("/before.css");
  return settings;
}

// Expects a load that found nothing usable. The options stay at their defaults and the style sheet
// keeps the value set beforehand, but the window sizes do not stay: they go from 11 and 22 to
// none. A load that returned without doing anything would therefore fail here.
void expect_untouched_defaults(const Settings &s) {
  EXPECT_TRUE(s.tableExtension);
  EXPECT_TRUE(s.autoLinkExtension);
  EXPECT_TRUE(s.headsExtension);
  EXPECT_TRUE(s.syntaxHighlightExtension);
  EXPECT_EQ(s.syntaxThemeLight, "");
  EXPECT_EQ(s.syntaxThemeDark, "");
  EXPECT_EQ(s.syntaxWordWrapOption, 0);
  EXPECT_EQ(s.syntaxTabsOption, 4);
  EXPECT_DOUBLE_EQ(s.syntaxFontSize, 10.0);
  EXPECT_FALSE(s.syntaxLineNumbersOption);
  EXPECT_EQ(s.guessEngine, GuessEngine::none);
  EXPECT_FALSE(s.debug);
  EXPECT_FALSE(s.customCSSOverride);
  EXPECT_EQ(s.customCSS, fs::path("/before.css"));
  EXPECT_FALSE(s.qlWindowWidth.has_value()) << "a missing or wrong window size is none";
  EXPECT_FALSE(s.qlWindowHeight.has_value());
}

struct LoadCase {
  const char *fixture;  // nullptr: no settings file at all
  std::function<void(const Settings &, const TemporaryUser &)> check;
  // A row that leaves this out demands a load without error records. That holds for
  // wrong_kinds.json too: values of the wrong kind are passed over without an error, while a file
  // that is no JSON object at all counts one.
  std::size_t errors_logged = 0;
};

class SettingsLoading : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SettingsLoading, TakesValuesOfTheirOwnKindOnly) {
  TemporaryUser user;
  const LoadCase &c = GetParam();
  // Without a fixture nothing is written, so the settings file does not exist, which is a
  // different case from an empty one.
  if (c.fixture) user.write_settings(fixture(c.fixture));
  // Must be alive before the load so that it can collect what the load logs.
  platform::log::MemorySink sink;
  auto settings = settings_before_loading();
  settings->initFromDefaults();
  c.check(*settings, user);
  std::size_t errors = 0;
  // Only the error level is counted; records of other levels do not affect the result.
  for (const auto &record : sink.records()) errors += record.level == platform::log::Level::error ? 1 : 0;
  EXPECT_EQ(errors, c.errors_logged);
}

// The checks get the user as well because the place of a bare style sheet name depends on that
// user's data folder. Rows without a last number expect no errors.
const LoadCase kLoadCases[] = {
    {nullptr, [](const Settings &s, const TemporaryUser &) { expect_untouched_defaults(s); }},
    {"empty.json", [](const Settings &s, const TemporaryUser &) { expect_untouched_defaults(s); }},
    {"malformed.json", [](const Settings &s, const TemporaryUser &) { expect_untouched_defaults(s); }, 1},
    {"not_an_object.json", [](const Settings &s, const TemporaryUser &) { expect_untouched_defaults(s); }, 1},
    {"wrong_kinds.json", [](const Settings &s, const TemporaryUser &) { expect_untouched_defaults(s); }},
    {"every_kind.json",
     [](const Settings &s, const TemporaryUser &) {
       // Apart from useLegacyPreview, each value expected here differs from what the object held
       // before, so a key that the load forgets shows up as a failure.
       EXPECT_FALSE(s.tableExtension);
       EXPECT_FALSE(s.autoLinkExtension);
       EXPECT_FALSE(s.tagFilterExtension);
       EXPECT_FALSE(s.taskListExtension);
       EXPECT_FALSE(s.yamlExtension);
       EXPECT_TRUE(s.yamlExtensionAll);
       EXPECT_FALSE(s.strikethroughExtension);
       EXPECT_TRUE(s.strikethroughDoubleTildeOption);
       EXPECT_TRUE(s.mentionExtension);
       EXPECT_TRUE(s.checkboxExtension);
       EXPECT_FALSE(s.headsExtension);
       EXPECT_FALSE(s.syntaxHighlightExtension);
       EXPECT_EQ(s.syntaxThemeLight, "edit-xcode");
       EXPECT_EQ(s.syntaxBackgroundColorLight, "#fefefe");
       EXPECT_EQ(s.syntaxThemeDark, "zenburn");
       EXPECT_EQ(s.syntaxBackgroundColorDark, "ignore");
       EXPECT_EQ(s.syntaxWordWrapOption, 80);
       EXPECT_TRUE(s.syntaxLineNumbersOption);
       EXPECT_EQ(s.syntaxTabsOption, 8);
       EXPECT_EQ(s.syntaxFontFamily, "DejaVu Sans Mono");
       EXPECT_DOUBLE_EQ(s.syntaxFontSize, 12.5);
       EXPECT_FALSE(s.emojiExtension);
       EXPECT_FALSE(s.inlineImageExtension);
       EXPECT_TRUE(s.emojiImageOption);
       EXPECT_TRUE(s.hardBreakOption);
       EXPECT_TRUE(s.noSoftBreakOption);
       EXPECT_TRUE(s.unsafeHTMLOption);
       EXPECT_TRUE(s.validateUTFOption);
       EXPECT_FALSE(s.smartQuotesOption);
       EXPECT_FALSE(s.footnotesOption);
       EXPECT_EQ(s.customCSS, fs::path("/srv/styles/page.css"));
       EXPECT_TRUE(s.customCSSOverride);
       EXPECT_EQ(s.guessEngine, GuessEngine::accurate);
       EXPECT_TRUE(s.debug);
       EXPECT_TRUE(s.openInlineLink);
       EXPECT_TRUE(s.renderAsCode);
       EXPECT_FALSE(s.useLegacyPreview) << "never stored";
       EXPECT_EQ(s.qlWindowWidth, 1024);
       EXPECT_EQ(s.qlWindowHeight, 768);
     }},
    {"limits.json",
     [](const Settings &s, const TemporaryUser &) {
       // Each limit is judged for its own key: the refused width below does not stop the height in
       // the same file from arriving as 600.
       EXPECT_EQ(s.syntaxTabsOption, Settings::kMaximumTabWidth);
       EXPECT_EQ(s.syntaxWordWrapOption, INT_MAX);
       EXPECT_EQ(s.syntaxThemeLight, "") << "a text holding a NUL is refused";
       EXPECT_EQ(s.syntaxThemeDark, "") << "the empty text is taken";
       EXPECT_EQ(s.guessEngine, GuessEngine::fast);
       EXPECT_DOUBLE_EQ(s.syntaxFontSize, 14.0) << "an integer is a real number too";
       EXPECT_FALSE(s.qlWindowWidth.has_value()) << "wider than a 64-bit integer";
       EXPECT_EQ(s.qlWindowHeight, 600);
     }},
    {"negative_limits.json",
     [](const Settings &s, const TemporaryUser &) {
       EXPECT_EQ(s.syntaxTabsOption, -2) << "small values are taken without a range test";
       EXPECT_EQ(s.syntaxWordWrapOption, INT_MIN);
       EXPECT_EQ(s.guessEngine, GuessEngine::none);
     }},
    {"emoji_images.json", [](const Settings &s, const TemporaryUser &) { EXPECT_TRUE(s.unsafeHTMLOption); }},
    {"emoji_off.json", [](const Settings &s, const TemporaryUser &) { EXPECT_FALSE(s.unsafeHTMLOption); }},
    {"custom_css_bare.json",
     [](const Settings &s, const TemporaryUser &user) { EXPECT_EQ(s.customCSS, user.stylesFolder() / "mine.css"); }},
    {"custom_css_nul.json",
     [](const Settings &s, const TemporaryUser &) { EXPECT_EQ(s.customCSS, fs::path("/before.css")); }},
};

// GoogleTest wants unique parameter names made of letters, digits and underscores, so "empty.json"
// becomes "empty_json".
INSTANTIATE_TEST_SUITE_P(Fixtures, SettingsLoading, ::testing::ValuesIn(kLoadCases),
                         [](const auto &info) {
                           std::string name = info.param.fixture ? info.param.fixture : "no_file";
                           // The cast is needed because std::isalnum is undefined for negative
                           // values, which a plain char may hold.
                           for (char &ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST(SettingsLoadingRules, RelativeStyleSheetWithoutContainerIsMadeAbsoluteAtLoading) {
  TemporaryUser user;
  user.write_settings(R"({"customCSS": "styles/page.css"})");
  // XDG_CONFIG_HOME stays set, so the settings file is still found; only the data folder, where a
  // relative style sheet would otherwise be looked up, is unknown.
  user.unset("XDG_DATA_HOME");
  user.unset("HOME");
  auto settings = settings_before_loading();
  settings->initFromDefaults();
  EXPECT_EQ(settings->customCSS, fs::current_path() / "styles/page.css");
}

// The second file holds only "debug". The tab width stays at 8 from the first load, debug changes
// to false, and the width goes from 800 to none, because the window sizes are cleared when their
// keys are missing.
TEST(SettingsLoadingRules, KeyRemovedLaterKeepsItsLastLoadedValue) {
  TemporaryUser user;
  user.write_settings(R"({"syntax_tabs": 8, "debug": true, "ql-window-width": 800})");
  auto settings = settings_before_loading();
  settings->initFromDefaults();
  user.write_settings(R"({"debug": false})");
  settings->initFromDefaults();
  EXPECT_EQ(settings->syntaxTabsOption, 8);
  EXPECT_FALSE(settings->debug);
  EXPECT_FALSE(settings->qlWindowWidth.has_value());
}

TEST(SettingsLoadingRules, OversizedFileIsNotRead) {
  TemporaryUser user;
  // The padding alone is 1 MiB, so the whole file is a little larger. The JSON is valid and asks
  // for debug, which leaves the size as the reason why debug stays false.
  user.write_settings(R"({"debug": true, "padding": ")" + std::string(1024 * 1024, 'x') + "\"}");
  platform::log::MemorySink sink;
  auto settings = settings_before_loading();
  settings->initFromDefaults();
  EXPECT_FALSE(settings->debug);
  EXPECT_EQ(sink.records().size(), 1u);
}

TEST(SettingsLoadingRules, LoadingLeavesTheFileAsItWas) {
  TemporaryUser user;
  const std::string stored = fixture("every_kind.json");
  user.write_settings(stored);
  // The object is a temporary that is destroyed at the end of this statement, so a write made
  // during destruction would be noticed as well.
  settings_before_loading()->initFromDefaults();
  std::ifstream in(user.settings_file(), std::ios::binary);
  std::stringstream after;
  after << in.rdbuf();
  EXPECT_EQ(after.str(), stored);
}

}  // namespace
}  // namespace sorvane::rendering

namespace sorvane::rendering {
namespace {

// Each test runs in a process of its own, so this is the first use of the
// shared object in the process.
TEST(SettingsShared, LoadsTheStoredOptionsOnFirstUse) {
  // Has to come before the first call of shared(), since that call loads from the folders in force
  // at the time.
  testing::TemporaryUser user;
  user.write_settings(fixture("every_kind.json"));
  Settings &shared = Settings::shared();
  EXPECT_EQ(&shared, &Settings::shared());
  EXPECT_EQ(shared.syntaxTabsOption, 8);
  EXPECT_EQ(shared.guessEngine, GuessEngine::accurate);
  EXPECT_EQ(shared.qlWindowSize(), (Settings::Size{1024, 768}));
  // The stored tab width is 8, so a factory object that read the file would not show 4.
  EXPECT_EQ(Settings::factorySettings().syntaxTabsOption, 4) << "the factory object never loads";
}

}  // namespace
}  // namespace sorvane::rendering
