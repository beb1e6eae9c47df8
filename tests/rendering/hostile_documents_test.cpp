// Documents are hostile input: each of these must come out as a complete page
// through the normal road (file, body, page), without a crash, a hang or an
// exception. Highlighting stays on where a case needs it and off where the
// case would only multiply calls of the engine.
#include "render_support.hpp"

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace std::string_literals;
using namespace sorvane;
using namespace sorvane::rendering;
using sorvane::rendering::test::PipelineTest;

namespace {

namespace fs = std::filesystem;

// Reserving the exact size first avoids repeated growth, as some cases build megabytes of text.
std::string repeat(const std::string &piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The number cycles through 0 to 6, so thousands of pieces share seven labels. Calling it with
// "x[^" and "]" gives x[^0] to x[^6] and then x[^0] again, which makes the definitions built this
// way collide as well.
std::string numbered(const std::string &before, const std::string &after, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += before + std::to_string(i % 7) + after;
  return text;
}

// "k:" lines each one blank deeper than the one before: a mapping in a mapping
// thousands of levels down, without a single bracket.
std::string indented_keys(std::size_t levels) {
  // Line i starts with i blanks, so the text grows with the square of the depth: 3000 levels give
  // 4,498,500 blanks and 4,507,500 bytes in all.
  std::string text;
  for (std::size_t i = 0; i < levels; ++i) text += std::string(i, ' ') + "k:\n";
  return text;
}

// The table of cases fills these members by position, so their order matters. The last three have
// defaults, and a row may stop after its bytes.
struct HostileCase {
  const char *name;
  std::string filename;
  std::string bytes;
  std::function<void(Settings &)> options = [](Settings &) {};
  // Far above what any case needs on a loaded machine: it catches a blow-up
  // (quadratic, exponential, a hang), not a slow run.
  std::chrono::seconds budget{8};
  // Gets the complete page, after the general checks have run on it.
  std::function<void(const std::string &page)> check = [](const std::string &) {};
};

// A 10 MB image embeds six times within the page's 64 MiB, and no more.
void within_the_image_budget(const std::string &page) {
  // The limit counts file bytes: six images of 10,000,033 bytes make 60,000,198, below 67,108,864,
  // and a seventh would pass it. In base64 the six take about 80 million characters. Seven would
  // still fit under the size bound below, so the exact count is what catches one too many.
  EXPECT_EQ(test::occurrences(page, "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAAB"), 6u);
  EXPECT_LT(page.size(), 100u << 20);
}

// The other option helpers call this one first, so they change the settings on top of highlighting
// being off.
void quiet(Settings &settings) { settings.syntaxHighlightExtension = false; }
void unsafe(Settings &settings) {
  quiet(settings);
  settings.unsafeHTMLOption = true;
}
void every_inline_extension(Settings &settings) {
  quiet(settings);
  settings.mentionExtension = true;
  settings.checkboxExtension = true;
}

std::vector<HostileCase> hostile_cases() {
  // A header, a delimiter line and 200 body rows of 200 columns, which makes 40,000 body cells.
  const std::string table = "|" + repeat(" h |", 200) + "\n|" + repeat("---|", 200) + "\n" +
                            repeat("|" + repeat(" c |", 200) + "\n", 200);
  // The YAML cases use a.rmd because by default the header is read only in .rmd files. In NulBytes
  // and CodeModeWithBadBytes the s suffix keeps the text beyond the first NUL, where a plain
  // literal would end. The alias bomb multiplies by nine on each of seven lines, so expanding it
  // fully would give 9^7 = 4,782,969 values from a few hundred bytes. Rows without an options
  // function keep highlighting on.
  return {
      {"DeepBlockQuotes", "a.md", repeat(">", 100000) + " x\n", quiet},
      {"DeepBrackets", "a.md", repeat("[", 100000) + "x" + repeat("](y)", 1000) + "\n", quiet},
      {"DeepEmphasis", "a.md", repeat("*_", 50000) + "x" + repeat("_*", 50000) + "\n", quiet},
      {"DeepLists", "a.md", repeat("- ", 20000) + "x\n", quiet},
      {"DeepInlineHtml", "a.md", repeat("<span>", 50000) + "x\n", unsafe},
      {"DeepRawHtml", "a.md", repeat("<div>", 60000) + "x\n", unsafe},
      {"DeepRawHtmlAroundAnImage", "a.md",
       repeat("<div>", 60000) + "<img src=\"image.png\">" + repeat("</div>", 60000) + "\n", unsafe},
      {"HugeTable", "a.md", table, quiet},
      {"TableOfOneColumnAndMany", "a.md", "|a|\n|-|\n" + repeat("|" + repeat("x|", 500) + "\n", 50), quiet},
      {"LongLine", "a.md", repeat("word ", 400000) + "\n", quiet},
      {"LongCodeLine", "a.md", "```c\n" + repeat("x", 200000) + "\n```\n"},
      {"NulBytes", "a.md", "a\0b\n\0# \0\n```\0\n\0\n```\n"s},
      {"InvalidUtf8", "a.md", "\xff\xfe \xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80\n# \xe2\x82\n```\xff\nx\xfe\n```\n"},
      {"YamlAliasBomb", "a.rmd",
       "---\na: &a [x, x, x, x, x, x, x, x, x]\nb: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
       "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b]\nd: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c]\n"
       "e: &e [*d, *d, *d, *d, *d, *d, *d, *d, *d]\nf: &f [*e, *e, *e, *e, *e, *e, *e, *e, *e]\n"
       "g: [*f, *f, *f, *f, *f, *f, *f, *f, *f]\n---\nbody\n",
       quiet},
      {"YamlDeepNesting", "a.rmd", "---\na: " + repeat("[", 100000) + "\n---\nbody\n", quiet},
      {"YamlDeepBlockNesting", "a.rmd", "---\n" + indented_keys(3000) + "---\nbody\n", quiet},
      {"YamlBrokenHeader", "a.rmd", "---\na: [\n  - b: {\n\t: &x *y\n---\n" + repeat("-", 10000) + "\n", quiet},
      {"ThousandsOfEmoji", "a.md", repeat(":smile: :+1::no_such_emoji: :", 5000) + "\n", quiet},
      {"ThousandsOfEmojiImages", "a.md", repeat(":smile: :100: ", 5000) + "\n",
       [](Settings &settings) {
         // A row has one options function, so quiet has to be called from inside it to be combined
         // with another setting.
         quiet(settings);
         settings.emojiImageOption = true;
       }},
      {"ThousandsOfMentions", "a.md", repeat("@someone @a/b x@y.z @", 5000) + "\n", every_inline_extension},
      {"ThousandsOfEqualHeadings", "a.md", repeat("# Same\n\n## Same\n\n", 3000), quiet},
      {"ThousandsOfHeadings", "a.md", numbered("# Head ", " ü 😀 <b>\n", 5000) + repeat("#\n# \n", 1000), quiet},
      {"ThousandsOfTasks", "a.md", repeat("- [ ] a\n- [x] b\n  [ ] c\n", 3000), every_inline_extension},
      {"ThousandsOfFootnotes", "a.md", numbered("x[^", "]", 3000) + "\n\n" + numbered("[^", "]: y[^1]\n", 3000), quiet},
      {"ThousandsOfLinkDefinitions", "a.md", numbered("[a", "]: /u\n", 5000) + repeat("[a1] ", 5000) + "\n", quiet},
      {"Images", "a.md",
       "![](image.png) ![](pipe.png) ![](folder.png) ![](missing.png) ![](dangling.png) ![](empty.png) "
       "![](/dev/zero) ![](../../../../../../etc/hostname) ![](%zz) ![](\0) ![](" + repeat("a/", 3000) + "x.png)\n"s,
       quiet},
      {"ImagesInRawHtml", "a.md",
       "<img src=\"pipe.png\"><img src=folder.png><img src><img src=\"\"><IMG SRC=missing.png>"
       "<img src=\"image.png\" src=\"pipe.png\"><picture><img srcset=\"pipe.png\"></picture>\n",
       unsafe},
      {"BrokenRawHtml", "a.md",
       "<div <p <b <i>x</ <!-- open\n<script>alert(1)</script><textarea><table><tr><td></div></span>" +
           repeat("<img src=x <", 2000) + "\n<![CDATA[ x\n<?php \n",
       unsafe},
      {"DeepInlineHtmlAroundImages", "a.md", "x " + repeat("<b><img src=image.png>", 20000) + "\n", unsafe},
      {"ImageNamedManyTimes", "a.md", repeat("![](large.png) ![](./large.png)", 50) + "\n", quiet,
       std::chrono::seconds(20), within_the_image_budget},
      {"ImageNamedManyTimesInRawHtml", "a.md", repeat("<img src=\"large.png\">", 100) + "\n", unsafe,
       std::chrono::seconds(20), within_the_image_budget},
      {"HugeImage", "a.md", "![](huge.png) <img src=huge.png>\n", unsafe, std::chrono::seconds(8),
       [](const std::string &page) { EXPECT_EQ(test::occurrences(page, "data:image"), 0u); }},
      {"ManyCodeBlocksUnhighlighted", "a.md", repeat("```c\nint x;\n```\n", 5000), quiet},
      {"HostileFenceInfo", "a.md",
       "```../../../../etc/passwd\nx\n```\n```$(touch /tmp/x)\nx\n```\n```" + repeat("a", 5000) +
           "\nx\n```\n```\xff\xfe\nx\n```\n",
       [](Settings &settings) { settings.guessEngine = GuessEngine::accurate; }},
      {"ControlCharactersForTheDetector", "a.md", "```\n*_\x01_* \x7f\x1b[0m\n```\n",
       [](Settings &settings) { settings.guessEngine = GuessEngine::accurate; }},
      {"GuessedLanguage", "a.md", "```\n#!/bin/sh\necho x\n```\n```\n" + repeat("\xff\x01", 2000) + "\n```\n",
       [](Settings &settings) { settings.guessEngine = GuessEngine::fast; }},
      {"CodeModeWithBadBytes", "a.md", "\0\xff\xfe\n"s + repeat("x", 100000) + "\n" + repeat("\t", 1000) + "\n",
       [](Settings &settings) {
         // The whole file is treated as code here. Wrapping after one character puts the most
         // strain on the line of 100,000 letters, with line numbers on as well.
         settings.renderAsCode = true;
         settings.syntaxLineNumbersOption = true;
         settings.syntaxWordWrapOption = 1;
       }},
      {"EmptyDocument", "a.rmd", "", quiet},
      {"HeaderOnly", "a.rmd", "---\n---\n", quiet},
  };
}

// Takes the settings from PipelineTest and one case from the parameter. All cases share one folder
// of images, made once for the suite, and each writes its own document there over the previous
// one.
class HostileDocumentsTest : public PipelineTest, public ::testing::WithParamInterface<HostileCase> {
 protected:
  static fs::path folder() { return test::scratch_root() / "hostile"; }

  // The images a document may name: one that reads, a FIFO that would block a
  // reader for ever, a folder, an empty file and a dangling link.
  static void SetUpTestSuite() {
    // Also creates the parent folder, so it has to come before the files are written.
    fs::create_directories(folder() / "folder.png");
    // Only the eight-byte PNG signature, with no chunk after it.
    test::write_file(folder() / "image.png", "\x89PNG\r\n\x1a\n"s);
    test::write_file(folder() / "empty.png", "");
    ::mkfifo((folder() / "pipe.png").c_str(), 0600);
    // The link's target is relative to the link's own folder, where no such file is made. This
    // call throws if the link already exists, so the scratch folder must be new for each run.
    fs::create_symlink("nowhere.png", folder() / "dangling.png");
    // A real PNG header, then enough bytes for 10 MB, and one of 2 GiB that
    // takes no room on the disk.
    const std::string header = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"s;
    test::write_file(folder() / "large.png", header + std::string(10'000'000, '\0'));
    test::write_file(folder() / "huge.png", header);
    // The ull suffix matters: 2 << 30 is 2,147,483,648, one more than a 32-bit int can hold.
    fs::resize_file(folder() / "huge.png", 2ull << 30);
  }
};

TEST_P(HostileDocumentsTest, RendersToACompletePage) {
  const HostileCase &hostile = GetParam();
  // Options are set before rendering, because both the body and the page are made from these
  // settings.
  hostile.options(settings());
  const fs::path file = folder() / hostile.filename;
  test::write_file(file, hostile.bytes);

  // The clock starts after the document is written, so the budget covers only the body and the
  // page.
  const auto started = std::chrono::steady_clock::now();
  std::string body = settings().render(file, Appearance::light, std::nullopt);
  std::string page = settings().getCompleteHTML(hostile.filename, body, "", "", folder(), Appearance::light);
  EXPECT_LT(std::chrono::steady_clock::now() - started, hostile.budget);
  // Failure messages show at most 200 characters, since a page can be tens of megabytes long.
  EXPECT_TRUE(page.starts_with("<!doctype html>")) << page.substr(0, 200);
  // The size test keeps the subtraction from wrapping round on a page shorter than 200 bytes.
  EXPECT_TRUE(page.ends_with("</body>\n</html>")) << page.substr(page.size() > 200 ? page.size() - 200 : 0);
  // Only a document of no bytes may give an empty body. One that holds just a YAML header must
  // still produce something.
  if (!hostile.bytes.empty()) {
    EXPECT_FALSE(body.empty());
  }
  hostile.check(page);
}

// The case name becomes the last part of the test name, so it must be unique and made of letters,
// digits and underscores. The cases are built when the tests are registered, before SetUpTestSuite
// has made any image, so they may name files but not read them.
INSTANTIATE_TEST_SUITE_P(Documents, HostileDocumentsTest, ::testing::ValuesIn(hostile_cases()),
                         [](const ::testing::TestParamInfo<HostileCase> &info) { return std::string(info.param.name); });

}  // namespace
