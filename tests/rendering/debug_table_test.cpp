// The debug table ahead of a Markdown body.
#include "render_support.hpp"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>

#include <string>

using namespace sorvane;
using namespace sorvane::rendering;
using sorvane::rendering::test::PipelineTest;

namespace {

// Registers the cmark core extensions before the table is built, because their availability is
// looked up in cmark's registry. The fixed folder is what the inlineimage row prints as its
// basedir.
std::string debug_table(Appearance appearance = Appearance::light) {
  cmark_gfm_core_extensions_ensure_registered();
  return PipelineTest::settings().renderDebugInfo(appearance, "/docs/folder");
}

// The value goes in unescaped, so a row can hold markup, such as the nested table of the syntax
// highlighting row.
std::string row(const std::string &name, const std::string &value) {
  return "<tr><td>" + name + "</td><td>" + value + "</td></tr>\n";
}

// Asks the registry at run time, so the expected rows hold whether or not the extension is
// registered in this test program.
std::string availability(const char *name) { return cmark_find_syntax_extension(name) ? "" : " (NOT AVAILABLE"; }

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(PipelineTest, DebugTableIsEmptyWhenOff) { EXPECT_EQ(debug_table(), ""); }

TEST_F(PipelineTest, DebugTableOfFactorySettings) {
  settings().debug = true;
  const std::string datadir = (test::resources_folder() / "highlight").string();
  // The whole text is compared, so the order of the rows and the blank after some values ("on "
  // for table, plain "on" for heads) are part of the expectation.
  const std::string expected =
      "<style type=\"text/css\">\ntable.debug td {\n    vertical-align: top;\n    font-size: .8rem;\n}\n</style>"
      "<table class='debug'>\n<caption>Debug info</caption>" +
      row("options", "CMARK_OPT_SMART CMARK_OPT_FOOTNOTES ") + row("table extension", "on ") +
      row("autolink extension", "on ") + row("tagfilter extension", "on ") + row("tasklist extension", "on ") +
      row("YAML extension", "on for .rmd files") + row("strikethrough extension", "on ") +
      row("mention extension", "off") +
      row("inlineimage extension", "on" + availability("inlineimage") + "<br />basedir: /docs/folder") +
      row("heads extension", "on") + row("emoji extension", "on" + availability("emoji") + " / using emoji") +
      row("syntax highlighting",
          "on <table>\n" + row("datadir", datadir) + row("theme", "Inherit from document style") +
              row("background", "Inherit from document style") + row("line numbers", "off") +
              row("spaces for a tab", "4") + "<tr><td>wrap</td><td> disabled</td></tr>\n" +
              row("guess language", "off") + row("font family", "not set") + row("font size", "10.0") +
              "</table>\n") +
      row("link", "open in standard browser") + "</table>\n";
  EXPECT_EQ(debug_table(), expected);
}

TEST_F(PipelineTest, DebugTableRows) {
  Settings &s = settings();
  s.debug = true;
  s.emojiImageOption = true;
  s.mentionExtension = true;
  s.yamlExtensionAll = true;
  s.syntaxThemeDark = "zenburn";
  // With "ignore" the dark background row reads "use markdown settings". The light background
  // stays unset, which reads "use theme settings" once a light theme is chosen.
  s.syntaxBackgroundColorDark = "ignore";
  s.syntaxThemeLight = "github";
  s.syntaxWordWrapOption = 80;
  s.syntaxLineNumbersOption = true;
  s.guessEngine = GuessEngine::fast;
  s.syntaxFontFamily = "Fira Code";
  s.syntaxFontSize = 12.5;
  s.openInlineLink = true;
  std::string dark = debug_table(Appearance::dark);
  // Each row is searched for by itself, so its place in the table doesn't matter. The mention row
  // is "on " plus the availability suffix, which starts with a blank of its own, hence the two
  // blanks when the extension is missing. CMARK_OPT_UNSAFE is expected although unsafeHTMLOption
  // is not touched here: one of the changes above brings it in.
  for (const std::string &part :
       {row("options", "CMARK_OPT_UNSAFE CMARK_OPT_SMART CMARK_OPT_FOOTNOTES "),
        row("mention extension", "on" + std::string(availability("mention").empty() ? " " : "  (NOT AVAILABLE")),
        row("YAML extension", "on for all files"), row("theme", "zenburn"), row("background", "use markdown settings"),
        row("line numbers", "on"), std::string("<tr><td>wrap</td><td> after 80 characters</td></tr>\n"),
        row("guess language", "fast<br />magic db: " + (test::resources_folder() / "magic.mgc").string()),
        row("font family", "Fira Code"), row("font size", "12.5"), row("link", "open inline")}) {
    EXPECT_TRUE(contains(dark, part)) << part << "\nin\n" << dark;
  }
  EXPECT_TRUE(contains(dark, " / using images</td>")) << dark;

  std::string light = debug_table(Appearance::light);
  // Joining the two rows into one string also checks that background directly follows theme.
  EXPECT_TRUE(contains(light, row("theme", "github") + row("background", "use theme settings"))) << light;

  s.guessEngine = GuessEngine::accurate;
  EXPECT_TRUE(contains(debug_table(), row("guess language", "accurate")));
  // This folder opens as a bundle but holds neither the magic database nor the highlight data, so
  // both rows must fall back to "missing".
  s.setResourceBundle(*platform::Bundle::open(test::scratch_root() / "HOME"));
  s.guessEngine = GuessEngine::fast;
  std::string bare = debug_table();
  EXPECT_TRUE(contains(bare, row("guess language", "fast<br />magic db: missing"))) << bare;
  EXPECT_TRUE(contains(bare, row("datadir", "missing"))) << bare;

  s.syntaxHighlightExtension = false;
  s.syntaxFontSize = 0;
  // With highlighting off the nested table must go completely, so even the word datadir may not
  // appear.
  std::string off = debug_table();
  EXPECT_TRUE(contains(off, row("syntax highlighting", "off")));
  EXPECT_FALSE(contains(off, "datadir"));
}

TEST_F(PipelineTest, DebugTableShowsMissingExtensions) {
  settings().debug = true;
  // No extension is ever registered under this name.
  EXPECT_EQ(availability("checkbox"), " (NOT AVAILABLE");
  std::string table = debug_table();
  // The checks for a missing extension run only if the registry lacks it; when it is registered
  // there is nothing to compare.
  if (!cmark_find_syntax_extension("inlineimage")) {
    EXPECT_TRUE(contains(table, "<td>on (NOT AVAILABLE<br />basedir: /docs/folder</td>")) << table;
  }
  if (!cmark_find_syntax_extension("emoji")) {
    EXPECT_TRUE(contains(table, "<td>on (NOT AVAILABLE / using emoji</td>")) << table;
  }
  EXPECT_TRUE(contains(table, row("heads extension", "on")));
}
