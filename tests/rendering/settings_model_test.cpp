/*
 * Pins down what Settings promises without reading a file: the built-in defaults, the window size
 * rule, the number conversions, the notification name and the folder locations, and also the log
 * handles of OSLog. Objects are made without loading, and a TemporaryUser keeps them and the
 * folder lookups within a temporary folder.
 */
#include "rendering/log_categories.hpp"
#include "rendering/settings.hpp"
#include "tests/rendering/settings_test_access.hpp"

#include <gtest/gtest.h>

namespace sorvane::rendering {
namespace {

using testing::TemporaryUser;

// The loading and reset tests build on some of the same values, such as tab width 4 and font size
// 10.0, so a changed default has to be changed there too.
TEST(SettingsModel, FreshObjectHoldsTheBuiltInDefaults) {
  TemporaryUser user;
  const auto s = SettingsTestAccess::make(true);
  EXPECT_TRUE(s->autoLinkExtension);
  EXPECT_FALSE(s->checkboxExtension);
  EXPECT_TRUE(s->emojiExtension);
  EXPECT_FALSE(s->emojiImageOption);
  EXPECT_TRUE(s->headsExtension);
  EXPECT_TRUE(s->inlineImageExtension);
  EXPECT_FALSE(s->mentionExtension);
  EXPECT_TRUE(s->strikethroughExtension);
  EXPECT_FALSE(s->strikethroughDoubleTildeOption);
  EXPECT_TRUE(s->syntaxHighlightExtension);
  EXPECT_EQ(s->syntaxThemeLight, "");
  EXPECT_EQ(s->syntaxBackgroundColorLight, "");
  EXPECT_EQ(s->syntaxThemeDark, "");
  EXPECT_EQ(s->syntaxBackgroundColorDark, "");
  EXPECT_EQ(s->syntaxWordWrapOption, 0);
  EXPECT_FALSE(s->syntaxLineNumbersOption);
  EXPECT_EQ(s->syntaxTabsOption, 4);
  EXPECT_EQ(s->syntaxFontFamily, "");
  EXPECT_DOUBLE_EQ(s->syntaxFontSize, 10.0);
  EXPECT_EQ(s->guessEngine, GuessEngine::none);
  EXPECT_TRUE(s->tableExtension);
  EXPECT_TRUE(s->tagFilterExtension);
  EXPECT_TRUE(s->taskListExtension);
  EXPECT_TRUE(s->yamlExtension);
  EXPECT_FALSE(s->yamlExtensionAll);
  EXPECT_TRUE(s->footnotesOption);
  EXPECT_FALSE(s->hardBreakOption);
  EXPECT_FALSE(s->noSoftBreakOption);
  EXPECT_FALSE(s->unsafeHTMLOption);
  EXPECT_TRUE(s->smartQuotesOption);
  EXPECT_FALSE(s->validateUTFOption);
  EXPECT_FALSE(s->customCSS.has_value());
  EXPECT_FALSE(s->customCSSOverride);
  EXPECT_FALSE(s->openInlineLink);
  EXPECT_FALSE(s->renderAsCode);
  EXPECT_FALSE(s->useLegacyPreview);
  EXPECT_FALSE(s->qlWindowWidth.has_value());
  EXPECT_FALSE(s->qlWindowHeight.has_value());
  EXPECT_FALSE(s->debug);
  // Making an object does not start watching the file; that takes a call of startMonitorChange.
  EXPECT_FALSE(SettingsTestAccess::isMonitoring(*s));
}

// The size is all or nothing: a width of 800 without a height gives {0, 0}, not {800, 0}. Zero and
// negative sides count like missing ones.
TEST(SettingsModel, WindowSizeNeedsBothSidesAboveZero) {
  TemporaryUser user;
  const auto s = SettingsTestAccess::make(true);
  struct Case {
    std::optional<std::int64_t> width, height;
    Settings::Size expected;
  };
  const Case cases[] = {
      {std::nullopt, 600, {0, 0}}, {800, std::nullopt, {0, 0}}, {0, 600, {0, 0}},
      {800, -1, {0, 0}},           {800, 600, {800, 600}},
  };
  for (const auto &c : cases) {
    s->qlWindowWidth = c.width;
    s->qlWindowHeight = c.height;
    EXPECT_EQ(s->qlWindowSize(), c.expected);
  }
}

TEST(SettingsModel, AssigningAnOptionChangesNothingElse) {
  TemporaryUser user;
  const auto s = SettingsTestAccess::make(true);
  // Options are plain fields, so an assignment has no side effect on a related option.
  s->emojiImageOption = true;
  EXPECT_FALSE(s->unsafeHTMLOption);
}

// Both conversions accept numbers up to 2. The neighbours -1 and 3 give no value instead of being
// moved to the nearest valid one.
TEST(SettingsModel, EnumerationsFromNumbers) {
  EXPECT_EQ(make_appearance(0), Appearance::undefined);
  EXPECT_EQ(make_appearance(2), Appearance::dark);
  EXPECT_FALSE(make_appearance(3).has_value());
  EXPECT_FALSE(make_appearance(-1).has_value());
  EXPECT_EQ(make_guess_engine(1), GuessEngine::fast);
  EXPECT_EQ(make_guess_engine(2), GuessEngine::accurate);
  EXPECT_FALSE(make_guess_engine(-1).has_value());
  EXPECT_FALSE(make_guess_engine(3).has_value());
  EXPECT_EQ(CMARK_Error(CMARK_Error::parser_parse), CMARK_Error(CMARK_Error::parser_parse));
  EXPECT_FALSE(CMARK_Error(CMARK_Error::parser_parse) == CMARK_Error(CMARK_Error::parser_create));
}

TEST(SettingsModel, NamesOfTheProduct) {
  EXPECT_STREQ(Settings::Domain, "org.sorvane.sorvane");
  // Ties the notification name to the domain, giving "org.sorvane.sorvane-settings-changed". Both
  // sides become strings so that texts are compared, not pointers.
  EXPECT_EQ(std::string(SorvaneSettingsUpdated), std::string(Settings::Domain) + "-settings-changed");
}

TEST(SettingsModel, FolderLocationsFollowTheGroupContainer) {
  TemporaryUser user;
  const auto support = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / Settings::Domain / "Library" /
                       "Application Support";
  EXPECT_EQ(Settings::applicationSupportUrl(), support);
  EXPECT_EQ(Settings::stylesFolder(), support / "themes");
  EXPECT_EQ(Settings::themesFolder(), support / "syntax-highlight-color-schemes");
  // Checked after all three locations were asked for, so it covers each of them.
  EXPECT_FALSE(std::filesystem::exists(support)) << "reading a location must not create it";

  // With neither variable there is no base folder, and the functions report none instead of a
  // relative path.
  user.unset("XDG_DATA_HOME");
  user.unset("HOME");
  EXPECT_FALSE(Settings::applicationSupportUrl().has_value());
  EXPECT_FALSE(Settings::stylesFolder().has_value());
  EXPECT_FALSE(Settings::themesFolder().has_value());
}

TEST(LogCategories, OneHandlePerCategoryUnderTheBundleIdentifier) {
  // Compares addresses: repeated calls must return the same handle, not an equal copy.
  EXPECT_EQ(&OSLog::rendering(), &OSLog::rendering());
  const struct {
    const platform::log::Handle &handle;
    const char *category;
  } cases[] = {{OSLog::quickLookExtension(), "Quick Look Extension"},
               {OSLog::cli(), "Command Line Tool"},
               {OSLog::tintaraExtension(), "Tintara"},
               {OSLog::rendering(), "Rendering"}};
  for (const auto &c : cases) {
    // The subsystem is written with a capital S in its last part, unlike Settings::Domain, so the
    // two cannot replace each other.
    EXPECT_EQ(c.handle.subsystem(), "org.sorvane.Sorvane");
    EXPECT_EQ(c.handle.category(), c.category);
  }
}

}  // namespace
}  // namespace sorvane::rendering
