// A theme from outside the engine's own data reaches the engine as the plain
// tables it leaves in the sandbox. For every theme the engine ships, that
// rewritten file colours exactly as the original does.
#include "tests/support/temporary_folder.hpp"
#include "tests/tintara/tintara_test_support.hpp"
#include "tintara/themes.h"
#include "tintara/tintara.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sorvane::tintara::testing::take;

const fs::path kEngineThemes = "/usr/share/highlight/themes";

// Every kind of token that a theme colours.
const char *const kCode =
    "#include <stdio.h>\n/* block */\nint main(void) { // line\n  char *s = \"a\\tb %d\";\n"
    "  return 0x1f + 'c' - 2.5e3; }\n";

// The outputs in which two themes could differ: the style sheet, the markup with classes, and the
// markup with inline styles.
struct Colouring {
  std::string style;
  std::string fragment;
  std::string inline_fragment;
};

// Formats the same code in both modes. The order inside the loop counts: a new generator drops
// theme and line numbers, so both are set after it is made. Line numbers are on so that their
// colour takes part in the comparison.
Colouring colouring_with(const std::string &theme) {
  Colouring out;
  int status = -1;
  for (const bool inline_styles : {false, true}) {
    inlineCSS = inline_styles;
    highlight_init_generator();
    highlight_set_print_line_numbers(1);
    EXPECT_EQ(highlight_set_current_theme(theme.c_str()), 0) << theme;
    std::string fragment = take(highlight_format_string2(kCode, "c", &status, 1));
    EXPECT_EQ(status, 0);
    (inline_styles ? out.inline_fragment : out.fragment) = fragment;
    // The sheet is taken in the round with classes, where the markup relies on it for its colours.
    if (!inline_styles) out.style = take(highlight_format_style2(&status, nullptr));
  }
  // inlineCSS is a global, so it is put back for whatever runs next in this process.
  inlineCSS = false;
  return out;
}

std::vector<fs::path> engine_themes() {
  std::vector<fs::path> themes;
  // The walk is recursive, so themes in subfolders are compared as well.
  for (const auto &entry : fs::recursive_directory_iterator(kEngineThemes)) {
    if (entry.path().extension() == ".theme") themes.push_back(entry.path());
  }
  return themes;
}

TEST(ThemeRewrite, EveryShippedThemeColoursAsTheOriginalDoes) {
  highlight_init("/usr/share/highlight");
  sorvane::testing::TemporaryFolder outside;
  const std::vector<fs::path> themes = engine_themes();
  // With few or no themes found, the loop below would pass without having compared much.
  ASSERT_GT(themes.size(), 50u);
  for (const fs::path &original : themes) {
    // The copies lie side by side under their bare file names, and copy_file refuses an existing
    // target, so names must be unique across the subfolders.
    const fs::path copy = outside / original.filename().string();
    fs::copy_file(original, copy);
    const Colouring expected = colouring_with(original.string());
    const Colouring rewritten = colouring_with(copy.string());
    EXPECT_EQ(rewritten.style, expected.style) << original;
    EXPECT_EQ(rewritten.fragment, expected.fragment) << original;
    EXPECT_EQ(rewritten.inline_fragment, expected.inline_fragment) << original;
    // Two uncoloured outputs would also be equal; this shows that the theme had an effect.
    EXPECT_NE(expected.inline_fragment.find("style=\"color:#"), std::string::npos) << original;
  }
}

TEST(ThemeRewrite, AThemeThatComputesItsColoursKeepsThem) {
  sorvane::tintara::testing::use_fixture_data();
  sorvane::testing::TemporaryFolder outside;
  // The theme gets its colours from a function, a loop and the engine's HL_ globals, so they exist
  // only once the script has run. Copying its text in part would lose them.
  const fs::path computed = outside.write("computed.theme", R"(Description = "computed"
local function grey(level) return string.format("#%02x%02x%02x", level, level, level) end
Default = { Colour = grey(0x10) }
Canvas = { Colour = HL_OUTPUT == HL_FORMAT_HTML and grey(0xfa) or "#000000" }
for _, key in ipairs({ "Number", "Escape", "String", "StringPreProc", "BlockComment", "LineComment",
                       "PreProcessor", "LineNum", "Operator", "Interpolation" }) do
  _G[key] = { Colour = grey(0x40), Bold = true }
end
Keywords = {}
for i = 1, 4 do Keywords[i] = { Colour = grey(0x20 * i) } end
)");
  ASSERT_EQ(highlight_set_current_theme(computed.c_str()), 0);
  int status = -1;
  const std::string style = take(highlight_format_style2(&status, nullptr));
  // grey(0xfa) gives #fafafa, and it is chosen only if HL_OUTPUT equals HL_FORMAT_HTML; otherwise
  // the canvas would be #000000.
  EXPECT_NE(style.find("background-color:#fafafa;"), std::string::npos) << style;
  // kwd is the fourth keyword group: 0x20 * 4 = 0x80, hence #808080.
  EXPECT_NE(style.find(".hl.kwd { color:#808080; }"), std::string::npos) << style;
  // Number is filled in through _G, so globals set under a computed key must be kept too, along
  // with their Bold flag.
  EXPECT_NE(style.find(".hl.num { color:#404040; font-weight:bold; }"), std::string::npos) << style;
}

}  // namespace
