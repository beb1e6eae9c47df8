// Code blocks of a Markdown page take their colours from the document style
// until the user chooses a code theme; whole-file code mode has no document
// style and takes acid or zenburn instead.
#include "render_support.hpp"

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

}  // namespace
