// The generator's settings: defaults, setters without a generator, line
// numbers, formatting mode, fonts, and the version texts.
#include "tests/tintara/tintara_test_support.hpp"
#include "tintara/generator.hpp"
#include "tintara/tintara.h"

#include <gtest/gtest.h>

namespace {

using sorvane::tintara::testing::take;

// Font name and size go through take, while the theme text is compared in place, so the getters
// are not interchangeable when a case is added here. Settings such as class_name and wrap_mode are
// read straight from the generator object.
TEST(GeneratorSettings, FreshGeneratorHasTheFixedSettings) {
  ASSERT_EQ(highlight_init_generator(), 0);
  EXPECT_EQ(take(highlight_get_current_font()), "");
  EXPECT_EQ(take(highlight_get_current_font_size()), "10");
  EXPECT_EQ(highlight_get_print_line_numbers(), 0);
  // With a generator but no theme chosen the answer is an empty text; null is the answer when
  // there is no generator, as the next test shows.
  ASSERT_NE(highlight_get_current_theme(), nullptr);
  EXPECT_STREQ(highlight_get_current_theme(), "");
  EXPECT_FALSE(formattingEnabled);
  const sorvane::tintara::Generator &g = *sorvane::tintara::generator();
  EXPECT_EQ(g.class_name, "hl");
  EXPECT_EQ(g.anchor_prefix, "l");
  EXPECT_EQ(g.line_number_width, 5);
  EXPECT_EQ(g.wrap_mode, sorvane::tintara::WrapMode::none);
  EXPECT_FALSE(g.inline_css);
}

TEST(GeneratorSettings, WithoutGeneratorSettersChangeNothingAndGettersAnswerNothing) {
  // The generator is shared by the whole process, so one left by an earlier test has to go before
  // its absence can be tested.
  highlight_release_generator();
  highlight_set_current_font("Menlo", "12");
  highlight_set_current_font_size("14");
  highlight_set_print_line_numbers(1);
  highlight_set_formatting_mode(80, 4);
  EXPECT_EQ(sorvane::tintara::generator(), nullptr);
  EXPECT_EQ(highlight_get_current_font(), nullptr);
  EXPECT_EQ(highlight_get_current_font_size(), nullptr);
  // This getter returns an int and has no null to give, so a missing generator reads the same as
  // line numbers switched off.
  EXPECT_EQ(highlight_get_print_line_numbers(), 0);
  EXPECT_EQ(highlight_get_current_theme(), nullptr);
}

TEST(GeneratorSettings, LineNumbersAreOnOnlyAboveZero) {
  // The getter answers with 0 or 1 and not with the number passed in: 7 reads back as 1, and -1 as
  // 0.
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 1}, {7, 1}};
  for (auto [on, expected] : cases) {
    highlight_init_generator();
    highlight_set_print_line_numbers(on);
    EXPECT_EQ(highlight_get_print_line_numbers(), expected) << "on = " << on;
    // The argument is a switch and not a first line number: even after a call with 7, numbering
    // still starts at 1.
    EXPECT_EQ(sorvane::tintara::generator()->line_number_start, 1);
  }
}

TEST(GeneratorSettings, FormattingModeTakesTheLineNumbersInForceAtTheCall) {
  highlight_init_generator();
  highlight_set_print_line_numbers(1);
  highlight_set_formatting_mode(80, 4);
  EXPECT_EQ(sorvane::tintara::generator()->wrap_mode, sorvane::tintara::WrapMode::simple);
  // The number column takes its width from the line: 80 - 5 (line_number_width) = 75.
  EXPECT_EQ(sorvane::tintara::generator()->wrap_width, 75);
  EXPECT_EQ(sorvane::tintara::generator()->tab_spaces, 4);

  // In the opposite order the width stays 80, because switching line numbers on later does not
  // recompute it.
  highlight_init_generator();
  highlight_set_formatting_mode(80, 4);
  highlight_set_print_line_numbers(1);
  EXPECT_EQ(sorvane::tintara::generator()->wrap_width, 80);

  highlight_init_generator();
  highlight_set_formatting_mode(0, 0);
  EXPECT_EQ(sorvane::tintara::generator()->wrap_mode, sorvane::tintara::WrapMode::none);
  EXPECT_EQ(sorvane::tintara::generator()->tab_spaces, 0);
}

TEST(GeneratorSettings, WrapWidthOfZeroOrBelowWrapsNothing) {
  // With line numbers on, the column of 5 is subtracted first: 1 - 5 = -4 and 5 - 5 = 0, so
  // neither length may produce a wrap option.
  for (int length : {1, 5}) {
    highlight_init_generator();
    highlight_set_print_line_numbers(1);
    highlight_set_formatting_mode(length, 0);
    for (const std::string &option : sorvane::tintara::generator()->formatting_options(true)) {
      EXPECT_NE(option, "--wrap-simple") << "line length " << length;
    }
  }
}

TEST(GeneratorSettings, FontWithoutSizeKeepsTheSize) {
  highlight_init_generator();
  // A null size means "leave it as it is", so the default of 10 survives. The size is kept as
  // text, which is why "1rem" below comes back unchanged.
  highlight_set_current_font("Menlo", nullptr);
  EXPECT_EQ(take(highlight_get_current_font()), "Menlo");
  EXPECT_EQ(take(highlight_get_current_font_size()), "10");
  highlight_set_current_font("Courier", "1rem");
  EXPECT_EQ(take(highlight_get_current_font_size()), "1rem");
}

TEST(GeneratorSettings, NewGeneratorDiscardsTheSettingsOfTheLastOne) {
  // The fixture data has to be in place first, since "fixture-light" is looked up there.
  sorvane::tintara::testing::use_fixture_data();
  ASSERT_EQ(highlight_set_current_theme("fixture-light"), 0);
  highlight_set_current_font("Menlo", "12");
  highlight_set_print_line_numbers(1);
  // No release comes before this call: initialising again is enough to drop theme, font, size and
  // line numbers.
  highlight_init_generator();
  EXPECT_STREQ(highlight_get_current_theme(), "");
  EXPECT_EQ(take(highlight_get_current_font()), "");
  EXPECT_EQ(take(highlight_get_current_font_size()), "10");
  EXPECT_EQ(highlight_get_print_line_numbers(), 0);
}

TEST(Versions, AnswerTheInstalledEngineAndTheLinkedLua) {
  std::string version = take(get_highlight_version());
  EXPECT_FALSE(version.empty());
  // Finding no character outside digits and dots means that the text is a bare version number,
  // with no name or suffix around it.
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with"; the
  // Lua check below uses the same idiom.
  EXPECT_EQ(take(get_highlight_website()).rfind("http", 0), 0u);
  EXPECT_NE(take(get_highlight_email()).find('@'), std::string::npos);
  std::string lua = get_lua_info();
  EXPECT_EQ(lua.rfind("Lua 5.4", 0), 0u) << lua;
  EXPECT_NE(lua.find("  Copyright"), std::string::npos) << lua;
}

TEST(EndsWith, ComparesTheLastCharacters) {
  // The edge cases are a suffix longer than the text ("theme" has 5 characters, ".theme" has 6),
  // which must answer false, and an empty suffix, which matches any text, the empty one included.
  struct Case {
    const char *text, *suffix;
    bool expected;
  } cases[] = {{"acid.theme", ".theme", true}, {"acid", ".theme", false}, {".theme", ".theme", true},
               {"theme", ".theme", false},     {"dir/", "/", true},         {"", "", true},
               {"abc", "", true},              {"", "a", false}};
  for (const Case &c : cases) EXPECT_EQ(endsWith(c.text, c.suffix), c.expected) << c.text << " / " << c.suffix;
}

}  // namespace
