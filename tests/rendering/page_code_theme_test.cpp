// Code blocks of a Markdown page take their colours from the document style
// until the user chooses a code theme; whole-file code mode has no document
// style and takes acid or zenburn instead.
#include "render_support.hpp"

#include "rendering/appearance_choice.hpp"

#include <string>

using namespace sorvane;
using namespace sorvane::rendering;
using sorvane::rendering::test::PipelineTest;

namespace {

std::string page_for(Settings &settings, Appearance appearance) {
  const std::string body = settings.render("```c\nint main() { return 0; }\n```\n", "a.md", appearance, "/tmp");
  return settings.getCompleteHTML("a.md", body, "", "", "/tmp", appearance);
}

TEST_F(PipelineTest, UnsetCodeThemeLeavesTheColoursToTheDocumentStyle) {
  settings().syntaxBackgroundColorLight = "#ffffff";  // means nothing without a theme
  for (Appearance appearance : {Appearance::light, Appearance::dark}) {
    const std::string page = page_for(settings(), appearance);
    EXPECT_NE(page.find("<span class=\"hl kwb\">int</span>"), std::string::npos) << page;
    EXPECT_EQ(test::occurrences(page, "<style"), 1u) << page;  // the default style sheet alone
    EXPECT_EQ(page.find("highlight theme"), std::string::npos) << page;
  }
}

TEST_F(PipelineTest, ChosenCodeThemeBringsItsStyleSheet) {
  settings().syntaxThemeLight = "github";
  settings().syntaxThemeDark = "molokai";
  EXPECT_NE(page_for(settings(), Appearance::light).find("/* highlight theme: Github"), std::string::npos);
  const std::string dark = page_for(settings(), Appearance::dark);
  EXPECT_NE(dark.find("/* highlight theme: vim molokai"), std::string::npos) << dark;
  settings().syntaxThemeDark = "";
  EXPECT_EQ(page_for(settings(), Appearance::dark).find("highlight theme"), std::string::npos);
}

// The theme's sheet leaves the code font to the page unless one was chosen, and
// writes no declaration a browser would drop.
TEST_F(PipelineTest, ChosenCodeThemeStyleSheetIsValid) {
  settings().syntaxThemeLight = "github";
  const struct {
    const char *family;
    double size;
    const char *pre_rule;
  } kFonts[] = {
      {"", 10.0, "pre.hl\t{ color:#000000; background-color:#ffffff;}"},
      {"Menlo", 0.0, "pre.hl\t{ color:#000000; background-color:#ffffff; font-family:Menlo;}"},
      {"Menlo", 12.0, "pre.hl\t{ color:#000000; background-color:#ffffff; font-size:12pt; font-family:Menlo;}"},
  };
  for (const auto &font : kFonts) {
    settings().syntaxFontFamily = font.family;
    settings().syntaxFontSize = font.size;
    const std::string page = page_for(settings(), Appearance::light);
    EXPECT_NE(page.find(font.pre_rule), std::string::npos) << font.family << " " << font.size << "\n" << page;
    EXPECT_EQ(page.find("rempt"), std::string::npos) << page;
    EXPECT_EQ(page.find("font-family:-;"), std::string::npos) << page;
  }
}

// Where the settings say the appearance cannot change a page, callers skip
// asking the desktop: the light and the dark page must then be the same bytes,
// debug table and whole-file code mode included.
TEST_F(PipelineTest, AppearanceChangesPagesOnlyWhereTheSettingsSaySo) {
  const struct {
    const char *name;
    bool highlight, code_mode;
    const char *light_theme, *dark_theme, *light_background, *dark_background;
    bool differ;
  } kCases[] = {
      {"factory", true, false, "", "", "", "", false},
      {"same theme", true, false, "github", "github", "#fff", "#fff", false},
      {"highlighting off", false, false, "github", "molokai", "#fff", "#000", false},
      {"code mode, zenburn both ways", false, true, "zenburn", "", "", "", false},
      {"themes differ", true, false, "github", "molokai", "", "", true},
      {"backgrounds differ", true, false, "github", "github", "#fff", "ignore", true},
      {"code mode, acid against zenburn", false, true, "", "", "", "", true},
      {"code mode, its Markdown fallback differs", true, true, "zenburn", "", "", "", true},
  };
  for (const auto &row : kCases) {
    Settings &s = settings();
    s.debug = true;
    s.syntaxHighlightExtension = row.highlight;
    s.renderAsCode = row.code_mode;
    s.syntaxThemeLight = row.light_theme;
    s.syntaxThemeDark = row.dark_theme;
    s.syntaxBackgroundColorLight = row.light_background;
    s.syntaxBackgroundColorDark = row.dark_background;
    EXPECT_EQ(pages_differ_by_appearance(s), row.differ) << row.name;
    if (row.differ) continue;
    EXPECT_EQ(page_for(s, Appearance::light), page_for(s, Appearance::dark)) << row.name;
  }
}

}  // namespace
