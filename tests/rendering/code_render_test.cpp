// Whole-file code rendering through the real highlighting engine.
#include "render_support.hpp"

#include "platform/appearance/interface_style.hpp"
#include "platform/heap_text.hpp"
#include "platform/log/log.hpp"
#include "tintara/tintara.h"

#include <cstdlib>
#include <string>

using namespace std::string_literals;
using namespace sorvane;
using namespace sorvane::rendering;
using sorvane::rendering::test::PipelineTest;

namespace {

// The engine keeps this text, so it is copied and not freed, unlike the font texts that go through
// heap_text(). A null pointer becomes an empty string.
std::string current_theme() {
  const char *theme = highlight_get_current_theme();
  return theme ? theme : "";
}

// Takes ownership of the text. The returned string is copied before the owner goes out of scope
// and frees the original, so no caller may free the pointer again or use it afterwards.
std::string heap_text(char *text) {
  const sorvane::platform::HeapText owned(text);
  return owned ? owned.get() : "";
}

struct Font {
  std::string family, size;
};

// The engine remembers the font of its latest render, so a render has to come first for the
// getters to reflect the settings passed in. They return allocated text, which heap_text()
// releases.
Font font_after_render(Settings &settings) {
  EXPECT_TRUE(settings.renderCode("# x\n", Appearance::light, ""));
  return {heap_text(highlight_get_current_font()), heap_text(highlight_get_current_font_size())};
}

}  // namespace

// An empty name selects the default of the appearance, acid for light and zenburn for dark. An
// unknown name falls back to acid in both, so a dark page with a mistyped theme does not end up
// with zenburn.
TEST_F(PipelineTest, CodeThemeFollowsTheAppearance) {
  struct Case {
    const char *light, *dark;
    Appearance appearance;
    const char *theme;
  };
  for (const Case &c : {Case{"", "", Appearance::light, "acid"}, Case{"", "", Appearance::dark, "zenburn"},
                        Case{"github", "", Appearance::light, "github"}, Case{"", "github", Appearance::dark, "github"},
                        Case{"no-such-theme", "", Appearance::light, "acid"},
                        Case{"", "no-such-theme", Appearance::dark, "acid"}}) {
    SCOPED_TRACE(std::string(c.light) + "/" + c.dark);
    settings().syntaxThemeLight = c.light;
    settings().syntaxThemeDark = c.dark;
    ASSERT_TRUE(settings().renderCode("# Title\n", c.appearance, ""));
    // Searched for as a part, because the engine's text may hold more than the bare name.
    EXPECT_NE(current_theme().find(c.theme), std::string::npos) << current_theme();
  }
}

// The file is rewritten between renders in the same process, so the style has to be read anew for
// each one. Lower-case "light" counts as dark here too.
TEST_F(PipelineTest, CodeThemeOfUndefinedAppearanceFollowsTheDesktop) {
  auto global_file = platform::global_settings_path();
  ASSERT_TRUE(global_file);
  for (auto [json, theme] : {std::pair{R"({"AppleInterfaceStyle": null})", "acid"},
                             std::pair{R"({"AppleInterfaceStyle": "Dark"})", "zenburn"},
                             std::pair{R"({"AppleInterfaceStyle": "light"})", "zenburn"}}) {
    SCOPED_TRACE(json);
    test::write_file(*global_file, json);
    ASSERT_TRUE(settings().renderCode("# Title\n", Appearance::undefined, ""));
    EXPECT_NE(current_theme().find(theme), std::string::npos) << current_theme();
  }
  // Leaves no desktop style behind for a later test that looks at the same path.
  std::filesystem::remove(*global_file);
}

// The size counts only together with a family. Without one, 14 is passed over and the engine gets
// 10. With "Fira Code" set, 0 becomes 1rem, and other sizes are written with two decimals: 9.5 as
// 9.50 and 12 as 12.00.
TEST_F(PipelineTest, CodeFontComesFromTheSettings) {
  settings().syntaxFontSize = 14;
  Font font = font_after_render(settings());
  EXPECT_EQ(font.family, "ui-monospace, -apple-system, BlinkMacSystemFont, monospace, sans-serif");
  EXPECT_EQ(font.size, "10");

  settings().syntaxFontFamily = "Fira Code";
  settings().syntaxFontSize = 0;
  font = font_after_render(settings());
  EXPECT_EQ(font.family, "Fira Code");
  EXPECT_EQ(font.size, "1rem");

  settings().syntaxFontSize = 9.5;
  EXPECT_EQ(font_after_render(settings()).size, "9.50");
  settings().syntaxFontSize = 12;
  EXPECT_EQ(font_after_render(settings()).size, "12.00");
}

TEST_F(PipelineTest, CodeLineNumbersAndWrapping) {
  // The spaces give the wrapping places to break. The first three words take 5 + 20 + 1 + 30 = 56
  // columns, and the next would reach 87, so a break is due before it.
  const std::string long_line = "word " + std::string(20, 'x') + " " + std::string(30, 'y') + " " +
                               std::string(30, 'z') + " " + std::string(10, 'w') + "\n";
  // Rendered before the options are changed, as the baseline for the two comparisons below.
  std::string plain = settings().renderCode(long_line, Appearance::light, "").value();
  settings().syntaxLineNumbersOption = true;
  settings().syntaxWordWrapOption = 80;
  std::string numbered = settings().renderCode(long_line, Appearance::light, "").value();
  EXPECT_EQ(plain.find("hl lin"), std::string::npos) << plain;
  EXPECT_NE(numbered.find("hl lin"), std::string::npos) << numbered;
  // The line of 96 characters fits no 75-column line.
  EXPECT_GT(std::count(numbered.begin(), numbered.end(), '\n'), std::count(plain.begin(), plain.end(), '\n'))
      << numbered;
}

TEST_F(PipelineTest, CodeIgnoresTheBaseDirectoryAndKeepsNulBytes) {
  // The s suffix keeps the full length of the text. As a plain C string it would end at the NUL
  // byte, and the b would never reach the renderer.
  auto first = settings().renderCode("a\0b\n"s, Appearance::light, "/tmp");
  auto second = settings().renderCode("a\0b\n"s, Appearance::light, "/somewhere/else");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  // The NUL byte comes out as U+FFFD, the replacement character, with the text after it intact.
  // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
  // the last escape.
  EXPECT_NE(first->find("a\xEF\xBF\xBD" "b"), std::string::npos) << *first;
}

TEST_F(PipelineTest, CodeWithoutDataFolderIsLogged) {
  settings().setResourceBundle(*platform::Bundle::open(test::scratch_root() / "HOME"));
  // The sink must exist before the render, so that it is there to collect the message.
  platform::log::MemorySink sink;
  settings().renderCode("# x\n", Appearance::light, "");
  auto messages = sink.messages("Rendering");
  // Compared as a whole message, so the wording here and in the log call have to change together.
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Unable to found the `highlight` support dir!"), messages.end());
}
