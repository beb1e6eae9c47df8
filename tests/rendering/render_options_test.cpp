// Option bits, the order in which the extensions are attached and the
// configuration of the code-highlighting extension.
#include "render_support.hpp"

#include "extensions/cmark_owners.hpp"
#include "extensions/syntax_highlight.h"
#include "platform/appearance/interface_style.hpp"
#include "platform/log/log.hpp"
#include "rendering/extension_attach.hpp"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

using namespace sorvane;
using namespace sorvane::rendering;
using sorvane::rendering::test::PipelineTest;

namespace {

// Attaches the extensions to a throwaway parser in the two steps, leading and then trailing, and
// returns them in the parser's order. The list belongs to the parser and is copied before the
// parser goes; the extensions belong to cmark's registry and outlive it. As a side effect the
// shared highlighter keeps the settings of this call, which tests read back afterwards.
std::vector<cmark_syntax_extension *> attached_extensions(Settings &settings, Appearance appearance = Appearance::light) {
  cmark_gfm_core_extensions_ensure_registered();
  extensions::CmarkParserOwner parser(cmark_parser_new(0));
  rendering::attach_leading_extensions(parser.get(), settings);
  rendering::attach_trailing_extensions(parser.get(), settings, appearance, "/tmp");
  std::vector<cmark_syntax_extension *> attached;
  for (cmark_llist *item = cmark_parser_get_syntax_extensions(parser.get()); item; item = item->next) {
    attached.push_back(static_cast<cmark_syntax_extension *>(item->data));
  }
  return attached;
}

// Returns the one registered object, not a copy, so its values are those of the latest attach or
// setter call.
cmark_syntax_extension *highlighter() {
  cmark_gfm_core_extensions_ensure_registered();
  return cmark_find_syntax_extension("syntaxhighlight");
}

// Registry names in the order in which they must be attached. A name that is not registered is not
// an error here; the test expects a log message for it instead.
const char *const kAttachOrder[] = {"table",    "autolink",    "tagfilter", "tasklist", "strikethrough",
                                    "mention",  "heads",       "inlineimage", "emoji",  "syntaxhighlight"};

}  // namespace

TEST_F(PipelineTest, OptionBitsFollowTheSettings) {
  // 9216 is 0x2400, the smart quotes bit 0x400 plus the footnotes bit 0x2000, both on in the
  // factory settings.
  EXPECT_EQ(rendering::parser_options(settings()), 9216);
  settings().unsafeHTMLOption = true;
  EXPECT_EQ(rendering::parser_options(settings()), 9216 + 0x20000);
  settings().strikethroughDoubleTildeOption = true;
  settings().strikethroughExtension = false;
  // The double tilde bit depends on the strikethrough extension: with the extension off the option
  // alone sets nothing.
  EXPECT_EQ(rendering::parser_options(settings()) & 0x4000, 0);
  settings().strikethroughExtension = true;
  settings().hardBreakOption = settings().noSoftBreakOption = settings().validateUTFOption = true;
  settings().smartQuotesOption = settings().footnotesOption = false;
  // An exact comparison, so it also proves that the smart quotes and footnotes bits are gone once
  // their options are off.
  EXPECT_EQ(rendering::parser_options(settings()), 0x20000 | 0x4 | 0x10 | 0x200 | 0x4000);
  // Emoji images do not add the unsafe bit here, only in the debug table.
  settings().unsafeHTMLOption = false;
  settings().emojiImageOption = true;
  EXPECT_EQ(rendering::parser_options(settings()) & 0x20000, 0);
}

TEST_F(PipelineTest, ExtensionsAttachInTheirFixedOrder) {
  // The expected list contains mention, so its option has to be on; the other options keep their
  // factory values.
  settings().mentionExtension = true;
  platform::log::MemorySink sink;
  std::vector<cmark_syntax_extension *> attached = attached_extensions(settings());

  std::vector<cmark_syntax_extension *> expected;
  std::vector<std::string> expected_log;
  // Sorts the names into those that must be attached and those that must be reported as missing,
  // so the test holds whichever of them are registered.
  for (const char *name : kAttachOrder) {
    if (cmark_syntax_extension *extension = cmark_find_syntax_extension(name)) {
      expected.push_back(extension);
    } else {
      // The log calls two extensions by other words than the registry does.
      std::string shown = std::string(name) == "inlineimage"       ? "local inline image"
                          : std::string(name) == "syntaxhighlight" ? "syntax highlight"
                                                                   : name;
      expected_log.push_back("Could not enable markdown `" + shown + "` extension!");
    }
  }
  EXPECT_EQ(attached, expected);
  // Guards the comparison above, which would also hold for two empty lists.
  ASSERT_GE(expected.size(), 6u);  // cmark-gfm's own five and the highlighter
  std::vector<std::string> messages = sink.messages("Rendering");
  for (const std::string &message : expected_log) {
    EXPECT_NE(std::find(messages.begin(), messages.end(), message), messages.end()) << message;
  }
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Enabled markdown `table` extension."), messages.end());
}

TEST_F(PipelineTest, SwitchedOffExtensionsAreNeitherAttachedNorLogged) {
  Settings &s = settings();
  for (bool *option : {&s.tableExtension, &s.autoLinkExtension, &s.tagFilterExtension, &s.taskListExtension,
                       &s.strikethroughExtension, &s.mentionExtension, &s.headsExtension, &s.inlineImageExtension,
                       &s.emojiExtension, &s.syntaxHighlightExtension}) {
    *option = false;
  }
  platform::log::MemorySink sink;
  EXPECT_TRUE(attached_extensions(s).empty());
  EXPECT_TRUE(sink.messages("Rendering").empty());

  // The first and the last name of the order: switching off what lies between them must not
  // disturb it.
  s.tableExtension = s.syntaxHighlightExtension = true;
  EXPECT_EQ(attached_extensions(s),
            (std::vector{cmark_find_syntax_extension("table"), cmark_find_syntax_extension("syntaxhighlight")}));
}

TEST_F(PipelineTest, HighlighterGetsTheSettingsOfTheAppearance) {
  Settings &s = settings();
  s.syntaxThemeLight = "github";
  // An empty colour has to reach the extension as no colour at all, which is the null pointer
  // expected below.
  s.syntaxBackgroundColorLight = "";
  s.syntaxThemeDark = "zenburn";
  s.syntaxBackgroundColorDark = "#101010";
  s.syntaxTabsOption = 8;
  // More than an int can hold. The extension must get INT_MAX, not a value with its upper bits cut
  // off.
  s.syntaxWordWrapOption = 5'000'000'000;
  s.syntaxLineNumbersOption = true;
  s.guessEngine = GuessEngine::accurate;
  cmark_syntax_extension *extension = highlighter();
  // The extension is shared by the whole run and may still hold a path from an earlier attach.
  // Clearing it first makes the null check below tell something about this attach.
  cmark_syntax_extension_highlight_set_magic_file(extension, nullptr);

  platform::log::MemorySink sink;
  attached_extensions(s, Appearance::light);
  EXPECT_STREQ(cmark_syntax_extension_highlight_get_theme_name(extension), "github");
  EXPECT_EQ(cmark_syntax_extension_highlight_get_background_color(extension), nullptr);
  // With no font chosen the extension gets the name "-" and the size 0.
  EXPECT_STREQ(cmark_syntax_extension_highlight_get_font_family(extension), "-");
  EXPECT_EQ(cmark_syntax_extension_highlight_get_font_size(extension), 0.0f);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_tab_spaces(extension), 8);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_wrap_limit(extension), INT_MAX);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_line_number(extension), 1);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_guess_language(extension), 2u);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_magic_file(extension), nullptr);
  auto messages = sink.messages("Rendering");
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "Enabled markdown `syntax highlight` extension.\n Theme: github, background color: "),
            messages.end());

  s.syntaxFontFamily = "Fira Code";
  s.syntaxFontSize = 12.5;
  s.guessEngine = GuessEngine::fast;
  // A second attach to the same extension must replace the light values. The change from the
  // accurate to the fast engine also brings in the magic database from the resource folder.
  attached_extensions(s, Appearance::dark);
  EXPECT_STREQ(cmark_syntax_extension_highlight_get_theme_name(extension), "zenburn");
  EXPECT_STREQ(cmark_syntax_extension_highlight_get_background_color(extension), "#101010");
  EXPECT_STREQ(cmark_syntax_extension_highlight_get_font_family(extension), "Fira Code");
  // 12.5 has an exact float form, so the narrowing from double loses nothing and plain equality
  // works.
  EXPECT_EQ(cmark_syntax_extension_highlight_get_font_size(extension), 12.5f);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_magic_file(extension),
            (test::resources_folder() / "magic.mgc").string());
}

TEST_F(PipelineTest, UndefinedAppearanceFollowsTheDesktop) {
  Settings &s = settings();
  s.syntaxThemeLight = "light-theme";
  s.syntaxThemeDark = "dark-theme";
  auto global_file = platform::global_settings_path();
  ASSERT_TRUE(global_file);
  struct Case {
    const char *json;
    const char *theme;
  };
  // A null value and "Light" select the light theme. Another string selects the dark one, even an
  // unknown word such as "Sepia".
  for (const Case &c : {Case{R"({"AppleInterfaceStyle": null})", "light-theme"},
                        Case{R"({"AppleInterfaceStyle": "Light"})", "light-theme"},
                        Case{R"({"AppleInterfaceStyle": "Dark"})", "dark-theme"},
                        Case{R"({"AppleInterfaceStyle": "Sepia"})", "dark-theme"}}) {
    SCOPED_TRACE(c.json);
    // The file is rewritten on each pass, so the desktop value must be read again at each attach;
    // a remembered one would fail the change from "Light" to "Dark".
    test::write_file(*global_file, c.json);
    attached_extensions(s, Appearance::undefined);
    EXPECT_STREQ(cmark_syntax_extension_highlight_get_theme_name(highlighter()), c.theme);
  }
  // The file lies in the scratch folders that all tests of the run share, so leaving it would
  // decide the undefined appearance for later tests.
  std::filesystem::remove(*global_file);
}
