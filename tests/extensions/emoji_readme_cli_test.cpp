// The heading anchors, emoji and mentions of a README through the command-line
// program, as a user runs it.
#include "tests/support/subprocess.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace sorvane::testing;

const std::string kReadme = std::string(SORVANE_TEST_FIXTURES) + "/inline_extensions_readme.md";
const std::string kPictures = "https://github.githubassets.com/images/icons/emoji/";

// Puts the options before the README's path and returns what the program printed. A non-zero exit
// is recorded together with the error text, but EXPECT does not stop the function, so callers
// still get the output.
std::string render_readme(const std::vector<std::string> &options) {
  TemporaryFolder home;
  std::vector<std::string> argv = {std::string(SORVANE_APP_DIR) + "/bin/sorvane_cli"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(kReadme);
  ProcessOptions process;
  // The environment comes from a temporary folder that lives until this function returns, so it
  // covers the whole run.
  process.environment = home.user_environment();
  const ProcessResult result = run_process(argv, process);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return result.out;
}

// Shared by the font and image tests, since the emoji mode must not change anchors or mentions.
// The h1 id ends in "tada" in both modes: it follows the typed shortcode, not the glyph or picture
// drawn for it.
const auto kAnchorsAndMentions = AllOf(
    HasSubstr("<h1 id=\"sorvane-tada\">Sorvane "), HasSubstr("<h2 id=\"straße-und-ärger\">"),
    HasSubstr("<h3 id=\"ελληνικά-κείμενα\">"), HasSubstr("<h2 id=\"日本語の見出し\">"),
    HasSubstr("Thanks to <a href=\"https://github.com/someone\">@someone</a> for"),
    HasSubstr("<a href=\"https://github.com/other-person\">@other-person</a>."),
    HasSubstr("<td><a href=\"https://github.com/someone\">@someone</a></td>"));

TEST(EmojiReadmeCli, GlyphsAnchorsAndProfileLinks) {
  const std::string page = render_readme({"--github-mentions", "on", "--heads-anchor", "on", "--emoji", "font"});
  EXPECT_THAT(page, kAnchorsAndMentions);
  EXPECT_THAT(page, HasSubstr("Sorvane \xF0\x9F\x8E\x89</h1>"));
  EXPECT_THAT(page, HasSubstr("review \xF0\x9F\x91\x8D and"));
  // octocat has no glyphs, so even font mode falls back to its picture.
  EXPECT_THAT(page, HasSubstr("<img src=\"" + kPictures + "octocat.png?v8\" class=\"emoji\" alt=\"\" title=\"octocat\" />"));
}

TEST(EmojiReadmeCli, PicturesWithEmojiImage) {
  const std::string page = render_readme({"--github-mentions", "on", "--heads-anchor", "on", "--emoji", "image"});
  EXPECT_THAT(page, kAnchorsAndMentions);
  // The picture is named after the code point in hex: U+1F389 gives 1f389.png.
  EXPECT_THAT(page, HasSubstr("<img src=\"" + kPictures + "unicode/1f389.png?v8\" class=\"emoji\" alt=\"\" title=\"tada\" />"));
  EXPECT_THAT(page, HasSubstr("<img src=\"" + kPictures + "unicode/1f44d.png?v8\" class=\"emoji\" alt=\"\" title=\"+1\" />"));
}

TEST(EmojiReadmeCli, EverythingOff) {
  const std::string page = render_readme({"--github-mentions", "off", "--heads-anchor", "off", "--emoji", "off"});
  // With all three options off, shortcodes and mentions stay as typed and the heading has no id.
  EXPECT_THAT(page, AllOf(HasSubstr("<h1>Sorvane :tada:</h1>"), HasSubstr("Thanks to @someone for the review :+1:"),
                          Not(HasSubstr("class=\"emoji\""))));
}

}  // namespace
