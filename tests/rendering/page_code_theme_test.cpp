// Code blocks are coloured, with their style sheet on the page, before the
// user has chosen a code theme.
#include "render_support.hpp"

#include <string>

using namespace sorvane;
using sorvane::test::PipelineTest;

namespace {

std::string pageFor(Settings &settings, Appearance appearance) {
  const std::string body = settings.render("```c\nint main() { return 0; }\n```\n", "a.md", appearance, "/tmp");
  return settings.getCompleteHTML("a.md", body, "", "", "/tmp", appearance);
}

TEST_F(PipelineTest, UnsetCodeThemesFallBackToAcidAndZenburn) {
  ASSERT_TRUE(settings().syntaxThemeLight.empty());
  ASSERT_TRUE(settings().syntaxThemeDark.empty());
  const std::string light = pageFor(settings(), Appearance::light);
  EXPECT_NE(light.find("<span class=\"hl kwb\">int</span>"), std::string::npos) << light;
  EXPECT_NE(light.find("<style type='text/css'>/* highlight theme: Acid */"), std::string::npos) << light;

  const std::string dark = pageFor(settings(), Appearance::dark);
  EXPECT_NE(dark.find("<style type='text/css'>/* highlight theme: vim zenburn */"), std::string::npos) << dark;
}

TEST_F(PipelineTest, ChosenCodeThemeWins) {
  settings().syntaxThemeLight = "github";
  EXPECT_NE(pageFor(settings(), Appearance::light).find("/* highlight theme: Github"), std::string::npos);
}

}  // namespace
