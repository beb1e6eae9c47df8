// The application's style sheet as a rendered page carries it: readable font
// lists, task items without bullets, and code colours for both colour schemes
// when no code theme is chosen.
#include "tests/support/subprocess.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sorvane::testing::ProcessOptions;
using sorvane::testing::read_file;
using sorvane::testing::run_process;
using sorvane::testing::TemporaryFolder;

// Renders one small document with the program, cuts the style blocks out of the page and checks
// them as parsed rules. rules_of turns a block into a list of rules; palette, class_colour and
// resolved then lead from an engine class to the hex colour a reader sees in one scheme, and
// contrast measures it. The tests share only the fixture, whose SetUp writes the document before
// the test body starts. A code theme has to be stored before render is called, because the choice
// reaches the program through its settings file.
constexpr const char *kDocument =
    "# Tasks\n\n- [ ] open\n- [x] done\n- plain\n\n* outer\n  - [ ] inner\n\n"
    "```c\n#include <stdio.h>\nint main(void) { /* c */ return printf(\"%d\\n\", 42); } // x\n```\n";

struct Rule {
  std::string media;  // empty outside an @media block
  std::string selector;
  std::map<std::string, std::string> declarations;
};

std::string trimmed(const std::string &text) {
  const auto first = text.find_first_not_of(" \t\n");
  // For blank text find_first_not_of gives npos, and substr would throw on that position.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// Splits at each semicolon, then at the first colon, so later colons stay in the value. The blank
// text after the last semicolon has no colon and is dropped. A property declared twice keeps its
// last value, as in CSS.
std::map<std::string, std::string> declarations_of(const std::string &block) {
  std::map<std::string, std::string> declarations;
  std::stringstream in(block);
  for (std::string item; std::getline(in, item, ';');) {
    const auto colon = item.find(':');
    if (colon != std::string::npos) declarations[trimmed(item.substr(0, colon))] = trimmed(item.substr(colon + 1));
  }
  return declarations;
}

// Enough of CSS for the application's own sheet: rules, and @media blocks
// holding rules.
std::vector<Rule> rules_of(std::string css) {
  // Comments go first, since a brace or semicolon inside one would be taken for structure.
  css = std::regex_replace(css, std::regex(R"(/\*[^*]*\*+([^/*][^*]*\*+)*/)"), "");
  std::vector<Rule> rules;
  std::string media;
  std::size_t at = 0;
  while (true) {
    const auto open = css.find('{', at);
    const auto close = css.find('}', at);
    // After a rule, the search stands behind its closing brace. In "@media x { a { b: c } }" the
    // next brace is then the outer closing one, with no opening brace before it, and that is how
    // the end of the block is recognised. A sheet that ends with such a block arrives here with
    // open at npos.
    if (close != std::string::npos && (open == std::string::npos || close < open)) {
      media.clear();  // the end of an @media block
      at = close + 1;
      continue;
    }
    if (open == std::string::npos) break;
    const std::string selector = trimmed(css.substr(at, open - at));
    if (selector.starts_with("@media")) {
      // Only the text before the brace is consumed, so the rules inside are read by the next
      // rounds and carry this media text.
      media = selector;
      at = open + 1;
      continue;
    }
    rules.push_back({media, selector, declarations_of(css.substr(open + 1, close - open - 1))});
    at = close + 1;
  }
  return rules;
}

std::vector<std::string> style_blocks_of(const std::string &page) {
  std::vector<std::string> blocks;
  const std::string open = "<style type='text/css'>";
  // Matches this exact opening tag, quotes included; a style element written any other way is not
  // collected.
  for (auto at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
    const auto start = at + open.size();
    blocks.push_back(page.substr(start, page.find("</style>", start) - start));
  }
  return blocks;
}

std::vector<std::string> families_of(const std::string &list) {
  std::vector<std::string> families;
  std::stringstream in(list);
  for (std::string family; std::getline(in, family, ',');) families.push_back(trimmed(family));
  return families;
}

// Relative luminance of a #rrggbb colour, from 0 for black to 1 for white. Each channel is made
// linear before it is weighted, so pure red, #ff0000, gives 0.2126.
double luminance(const std::string &hex) {
  EXPECT_TRUE(std::regex_match(hex, std::regex("#[0-9a-fA-F]{6}"))) << hex;
  double sum = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i) {
    // Skips the hash sign: the channels start at 1, 3 and 5. In #ff8000 the second is 80, which is
    // 128 / 255, about 0.50.
    const double c = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
    sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

// Puts the lighter colour on top, so the order of the arguments does not matter. Equal colours
// give 1, black and white give 1.05 / 0.05 = 21.
double contrast(const std::string &a, const std::string &b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class PageStyleTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.write("doc.md", kDocument); }

  std::string render() {
    ProcessOptions options;
    options.working_directory = folder.path();
    options.environment = folder.user_environment();
    const auto result = run_process({SORVANE_CLI_PROGRAM, "doc.md"}, options);
    // A failed run is recorded but does not stop here; the caller still receives the output.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result.out;
  }
  void choose_light_code_theme(const std::string &theme) {
    // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    folder.write("home/.config/org.sorvane.sorvane.json", "{\"syntax_light_theme\": \"" + theme + "\"}");
  }

  TemporaryFolder folder;
};

// The custom properties of the light page (:root) and of the dark one.
std::map<std::string, std::string> palette(const std::vector<Rule> &rules, bool dark) {
  std::map<std::string, std::string> values;
  for (const Rule &rule : rules) {
    if (rule.selector != ":root") continue;
    // The media text is compared literally; a dark block with a different spelling or an added
    // condition would be ignored.
    if (!rule.media.empty() && rule.media != "@media (prefers-color-scheme: dark)") continue;
    // The dark palette starts from the light values and overwrites them in sheet order. A property
    // the dark block leaves out keeps its light value, and the dark block must come after the
    // light one to take effect.
    if (!dark && !rule.media.empty()) continue;
    for (const auto &[name, value] : rule.declarations)
      if (name.starts_with("--")) values[name] = value;
  }
  return values;
}

// Follows one plain var(--name) reference. Any other value comes back unchanged, and an unknown
// property gives an empty string, which callers can tell from a colour.
std::string resolved(const std::string &value, const std::map<std::string, std::string> &properties) {
  std::smatch match;
  if (!std::regex_match(value, match, std::regex(R"(var\((--[\w-]+)\))"))) return value;
  const auto found = properties.find(match[1]);
  return found == properties.end() ? "" : found->second;
}

// The colour declared for one engine class, or empty.
std::string class_colour(const std::vector<Rule> &rules, const std::string &name) {
  // The name must be followed by a comma or the end, so "kw" does not match ".hl.kwa", while "num"
  // is found in ".hl.num, .hl.esc".
  const std::regex selector("(^|,)\\s*\\.hl\\." + name + "\\s*(,|$)");
  for (const Rule &rule : rules) {
    // The first matching rule with a colour is used. Rules in media blocks are passed over, so a
    // scheme can change the result only through custom properties.
    if (rule.media.empty() && std::regex_search(rule.selector, selector) && rule.declarations.count("color"))
      return rule.declarations.at("color");
  }
  return "";
}

TEST_F(PageStyleTest, FactoryPageHasOnlyTheDocumentStyleAndTheRenderersTaskList) {
  const std::string page = render();
  const auto blocks = style_blocks_of(page);
  // A second block would be the engine's theme sheet, which appears only once a theme is chosen.
  ASSERT_EQ(blocks.size(), 1u) << page;
  EXPECT_EQ(blocks[0], read_file(fs::path(SORVANE_APP_DIR) / "Contents/Resources/default.css") + "\n");
  EXPECT_NE(page.find("<ul class='contains-task-list'>\n<li><input type=\"checkbox\" disabled=\"\" /> open</li>\n"
                      "<li><input type=\"checkbox\" checked=\"\" disabled=\"\" /> done</li>\n<li>plain</li>"),
            std::string::npos)
      << page;
  // The code is still marked up with engine classes although no theme is set; the document style
  // gives them their colours.
  EXPECT_NE(page.find("<span class=\"hl kwb\">int</span>"), std::string::npos) << page;
}

TEST_F(PageStyleTest, FontListsNameTextFamiliesAndEndInAGenericOne) {
  const std::set<std::string> generic = {"sans-serif", "serif", "monospace", "system-ui", "ui-monospace"};
  int lists = 0;
  for (const Rule &rule : rules_of(style_blocks_of(render()).at(0))) {
    const auto found = rule.declarations.find("font-family");
    if (found == rule.declarations.end()) continue;
    ++lists;
    const auto families = families_of(found->second);
    SCOPED_TRACE(rule.selector + " { font-family: " + found->second + " }");
    // The last family must be generic, so that a browser without the named fonts still has a
    // fallback of the right kind.
    EXPECT_TRUE(generic.count(families.back()));
    for (const std::string &family : families) {
      std::string lower = family;
      std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
      EXPECT_EQ(lower.find("emoji"), std::string::npos) << family;
    }
  }
  // Without this the test would pass on a sheet in which no font list was found.
  EXPECT_GE(lists, 2);
}

TEST_F(PageStyleTest, TaskItemsLoseTheirBulletOtherItemsKeepIt) {
  const auto rules = rules_of(style_blocks_of(render()).at(0));
  bool task_items_plain = false;
  for (const Rule &rule : rules) {
    const auto style = rule.declarations.find("list-style-type");
    const bool hides = style != rule.declarations.end() && style->second == "none";
    if (!hides) continue;
    // Only a bullet item that opens with its checkbox; never a whole list,
    // which would take the bullets of its plain items and of outer lists too.
    EXPECT_EQ(rule.selector, ".markdown-body ul > li:has(> input[type=\"checkbox\"]:first-child)");
    task_items_plain = true;
  }
  // The loop alone would also pass if no rule removed any bullet.
  EXPECT_TRUE(task_items_plain);
}

TEST_F(PageStyleTest, EveryEngineClassHasAReadableColourInBothSchemes) {
  // The classes a theme's style sheet styles, as the engine writes it...
  choose_light_code_theme("acid");
  const auto themed = style_blocks_of(render());
  // The document style comes first and the engine's sheet second; the indexes below rely on that
  // order.
  ASSERT_EQ(themed.size(), 2u);
  std::set<std::string> classes = {"kwa", "kwb", "kwc", "kwd", "kwe", "str", "num", "esc", "com",
                                   "slc", "dir", "dstr", "sym", "opt", "ipl", "lin"};
  const std::regex engine_class(R"(\.hl\.(\w+))");
  for (std::sregex_iterator it(themed[1].begin(), themed[1].end(), engine_class), end; it != end; ++it)
    classes.insert((*it)[1]);
  // The set starts with 16 names, so a larger size proves that at least one more was read from the
  // engine's sheet.
  ASSERT_GT(classes.size(), 16u) << "no classes read from the engine's style sheet";

  // ...each get a colour from the document style, readable on the code block.
  const auto rules = rules_of(themed[0]);
  std::string block_background;
  for (const Rule &rule : rules)
    if (rule.media.empty() && rule.selector == ".markdown-body pre" && rule.declarations.count("background-color"))
      block_background = rule.declarations.at("background-color");
  // The class rules are the same in both rounds; only the properties they refer to change.
  for (bool dark : {false, true}) {
    const auto properties = palette(rules, dark);
    const std::string background = resolved(block_background, properties);
    for (const std::string &name : classes) {
      SCOPED_TRACE(std::string(dark ? "dark " : "light ") + name);
      const std::string colour = resolved(class_colour(rules, name), properties);
      // Stops before contrast is given an empty string, which a class without a colour or a
      // reference to an unknown property would produce.
      ASSERT_FALSE(colour.empty());
      EXPECT_GE(contrast(colour, background), 4.5) << colour << " on " << background;
    }
  }
}

}  // namespace
