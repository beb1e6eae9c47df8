// HTML shapes of the renderer: one row per rule that differs from a plain
// CommonMark reading or that hooks and options change.
#include "extensions/html_renderer.h"
#include "platform/heap_text.hpp"
#include "tests/extensions/renderer_support.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sorvane::testing::render_markdown;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Feeds small Markdown texts through the parser and renderer and compares the HTML that comes
// back. Rows of kShapes carry the text, options and extensions; render_case turns a row into HTML
// and one parameterised test compares it in the way the row's Match asks for. The plain tests at
// the end cover what a row cannot express: how often a tag occurs, very deep nesting, and the
// difference between an empty and a null result.
enum class Match { whole, starts, contains };

struct ShapeCase {
  const char *name;
  const char *markdown;
  int options;
  std::vector<const char *> extensions;
  Match match;
  const char *expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ShapeCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const ShapeCase &c, std::ostream *out) { *out << c.name; }

// Hands make_parser an empty list because a row's extensions sit in a vector, which does not
// convert to an initializer_list. The call is still needed for its registration step, as the
// lookups below find nothing before that.
std::string render_case(const ShapeCase &c) {
  auto parser = sorvane::testing::make_parser(c.options, {});
  for (const char *name : c.extensions) {
    // Attached before any text is fed, since block extensions take part while the lines are being
    // read.
    cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension(name));
  }
  auto document = sorvane::testing::parse(parser.get(), c.markdown);
  // The extension list passed to the renderer belongs to the parser, so the parser has to outlive
  // this call.
  return sorvane::testing::render(parser.get(), document.get(), c.options);
}

// Lets raw HTML and otherwise suppressed link targets through. Several rows come in pairs, with
// and without it, on the same Markdown.
constexpr int kUnsafe = CMARK_OPT_UNSAFE;

// Each name becomes part of a test name, so it must be unique and use letters, digits and
// underscores alone. Positions in the expected text count from 1 and include the end: "- [ ] a"
// has seven characters and gives 1:1-1:7, while four-space code holding "x" gives 1:5-1:5. In the
// info string "diff  extra" the first space ends the language and the second stays in data-meta as
// " extra".
const ShapeCase kShapes[] = {
    {"empty_document", "", 0, {}, Match::whole, ""},
    {"task_list_class", "- [ ] a\n- [x] b\n", 0, {"tasklist"}, Match::starts, "<ul class='contains-task-list'>\n"},
    {"ordered_task_list_has_no_class", "1. [ ] a\n", 0, {"tasklist"}, Match::starts, "<ol>\n<li"},
    {"no_class_without_tasklist", "- [ ] a\n", 0, {}, Match::whole, "<ul>\n<li>[ ] a</li>\n</ul>\n"},
    {"bullet_list_inside_task_item_has_no_class", "- [ ] a\n  - b\n", 0, {"tasklist"}, Match::contains,
     "<ul>\n<li>b</li>\n</ul>"},
    {"task_class_after_sourcepos", "- [ ] a\n", CMARK_OPT_SOURCEPOS, {"tasklist"}, Match::starts,
     "<ul data-sourcepos=\"1:1-1:7\" class='contains-task-list'>\n"},
    {"html_block_omitted", "<div>x</div>\n", 0, {}, Match::whole, "<!-- raw HTML omitted -->\n"},
    {"inline_html_omitted", "a <b>c</b>\n", 0, {}, Match::whole,
     "<p>a <!-- raw HTML omitted -->c<!-- raw HTML omitted --></p>\n"},
    {"inline_html_unsafe", "a <b>c</b>\n", kUnsafe, {}, Match::whole, "<p>a <b>c</b></p>\n"},
    {"tagfilter_inline", "a <script>x</script>\n", kUnsafe, {"tagfilter"}, Match::whole,
     "<p>a &lt;script>x&lt;/script></p>\n"},
    {"tagfilter_block", "<script>\nalert(1)\n</script>\n", kUnsafe, {"tagfilter"}, Match::whole,
     "&lt;script>\nalert(1)\n&lt;/script>\n"},
    {"html_block_unsafe", "<div>\nx\n</div>\n", kUnsafe, {}, Match::whole, "<div>\nx\n</div>\n"},
    {"javascript_link_suppressed", "[x](JavaScript:alert(1))\n", 0, {}, Match::whole, "<p><a href=\"\">x</a></p>\n"},
    {"javascript_link_unsafe", "[x](JavaScript:alert(1))\n", kUnsafe, {}, Match::whole,
     "<p><a href=\"JavaScript:alert(1)\">x</a></p>\n"},
    {"png_data_url_kept", "![p](data:image/png;base64,AAAA)\n", 0, {}, Match::whole,
     "<p><img src=\"data:image/png;base64,AAAA\" alt=\"p\" /></p>\n"},
    {"svg_data_url_suppressed", "![p](data:image/svg+xml;base64,AAAA)\n", 0, {}, Match::whole,
     "<p><img src=\"\" alt=\"p\" /></p>\n"},
    {"svg_data_url_unsafe", "![p](data:image/svg+xml;base64,AAAA)\n", kUnsafe, {}, Match::whole,
     "<p><img src=\"data:image/svg+xml;base64,AAAA\" alt=\"p\" /></p>\n"},
    {"file_url_suppressed", "[f](FILE:///etc/passwd)\n", 0, {}, Match::whole, "<p><a href=\"\">f</a></p>\n"},
    {"image_alt_is_plain_text", "![a *b* `c`](u)\n", 0, {}, Match::whole, "<p><img src=\"u\" alt=\"a b c\" /></p>\n"},
    {"image_alt_soft_break", "![a\nb](u \"t\")\n", 0, {}, Match::whole,
     "<p><img src=\"u\" alt=\"a b\" title=\"t\" /></p>\n"},
    {"link_title_and_href_escaping", "[a](<u v&'> \"t&\")\n", 0, {}, Match::whole,
     "<p><a href=\"u%20v&amp;&#x27;\" title=\"t&amp;\">a</a></p>\n"},
    {"hardbreaks_win_over_nobreaks", "a\nb\n", CMARK_OPT_HARDBREAKS | CMARK_OPT_NOBREAKS, {}, Match::whole,
     "<p>a<br />\nb</p>\n"},
    {"nobreaks", "a\nb\n", CMARK_OPT_NOBREAKS, {}, Match::whole, "<p>a b</p>\n"},
    {"soft_break", "a\nb\n", 0, {}, Match::whole, "<p>a\nb</p>\n"},
    {"heading_level_3", "### h\n", 0, {}, Match::whole, "<h3>h</h3>\n"},
    {"code_full_info_string", "``` diff  extra\nx\n```\n", CMARK_OPT_FULL_INFO_STRING, {}, Match::whole,
     "<pre><code class=\"language-diff\" data-meta=\" extra\">x\n</code></pre>\n"},
    {"code_language_on_pre", "``` diff  extra\nx\n```\n", CMARK_OPT_FULL_INFO_STRING | CMARK_OPT_GITHUB_PRE_LANG, {},
     Match::whole, "<pre lang=\"diff\" data-meta=\" extra\"><code>x\n</code></pre>\n"},
    {"code_first_word_only", "``` diff  extra\na<b\n```\n", 0, {}, Match::whole,
     "<pre><code class=\"language-diff\">a&lt;b\n</code></pre>\n"},
    {"code_without_info", "    x\n", CMARK_OPT_SOURCEPOS, {}, Match::whole,
     "<pre data-sourcepos=\"1:5-1:5\"><code>x\n</code></pre>\n"},
    {"tight_list", "- a\n", 0, {}, Match::whole, "<ul>\n<li>a</li>\n</ul>\n"},
    {"loose_list", "- a\n\n- b\n", 0, {}, Match::whole, "<ul>\n<li>\n<p>a</p>\n</li>\n<li>\n<p>b</p>\n</li>\n</ul>\n"},
    {"ordered_start", "3. a\n", 0, {}, Match::whole, "<ol start=\"3\">\n<li>a</li>\n</ol>\n"},
    {"block_quote_sourcepos", "> a\n", CMARK_OPT_SOURCEPOS, {}, Match::whole,
     "<blockquote data-sourcepos=\"1:1-1:3\">\n<p data-sourcepos=\"1:3-1:3\">a</p>\n</blockquote>\n"},
    {"thematic_break", "***\n", 0, {}, Match::whole, "<hr />\n"},
    {"text_escaping_keeps_apostrophe_and_slash", "a'/ & \"\n", 0, {}, Match::whole,
     "<p>a'/ &amp; &quot;</p>\n"},
    {"footnote_paragraph", "x[^1]\n\n[^1]: note\n", CMARK_OPT_FOOTNOTES, {}, Match::whole,
     "<p>x<sup class=\"footnote-ref\"><a href=\"#fn1\" id=\"fnref1\">1</a></sup></p>\n"
     "<section class=\"footnotes\">\n<ol>\n<li id=\"fn1\">\n"
     "<p>note <a href=\"#fnref1\" class=\"footnote-backref\">\xE2\x86\xA9</a></p>\n</li>\n</ol>\n</section>\n"},
    {"footnote_ending_in_code", "x[^a]\n\n[^a]: note\n\n        code\n", CMARK_OPT_FOOTNOTES, {}, Match::contains,
     "<li id=\"fn1\">\n<p>note</p>\n<pre><code>code\n</code></pre>\n"
     "<a href=\"#fnref1\" class=\"footnote-backref\">\xE2\x86\xA9</a>\n</li>\n</ol>\n</section>\n"},
    {"strikethrough_hook", "~~a~~\n", 0, {"strikethrough"}, Match::whole, "<p><del>a</del></p>\n"},
    {"table_hook", "|a|\n|-|\n|b|\n", 0, {"table"}, Match::starts, "<table>\n<thead>\n<tr>\n<th>a</th>"},
};

// Holds no state; it ties the suite name to the parameter type.
class RendererShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RendererShapes, WritesTheExpectedHtml) {
  const ShapeCase &c = GetParam();
  const std::string html = render_case(c);
  switch (c.match) {
    // Compares every byte, so a missing or extra newline between blocks fails the row too.
    case Match::whole: EXPECT_EQ(html, c.expected); break;
    // For rows where the opening tag is the point and the rest of the output may change freely.
    case Match::starts: EXPECT_THAT(html, StartsWith(c.expected)); break;
    case Match::contains: EXPECT_THAT(html, HasSubstr(c.expected)); break;
  }
}

// The generator replaces the numeric suffix with the row's name, so a row can be picked with a
// filter such as Rules/RendererShapes.WritesTheExpectedHtml/soft_break.
INSTANTIATE_TEST_SUITE_P(Rules, RendererShapes, ::testing::ValuesIn(kShapes),
                         [](const auto &info) { return std::string(info.param.name); });

// Resumes one character after the last hit, so overlapping matches count as well: "aa" occurs
// twice in "aaa". The tags searched for here cannot overlap themselves.
std::size_t count_of(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(RendererTaskLists, ClassReachesEveryBulletListAboveATaskItem) {
  // The outer list has no task item of its own and gets the class from the one nested in it, hence
  // two.
  const std::string nested = render_markdown("- a\n  - [ ] b\n", 0, {"tasklist"});
  EXPECT_EQ(count_of(nested, "<ul class='contains-task-list'>"), 2u) << nested;

  // The ordered list holds the task item yet stays a plain ol, while the bullet list above it is
  // still marked through it, hence one.
  const std::string below_ordered = render_markdown("- a\n  1. [x] b\n", 0, {"tasklist"});
  EXPECT_EQ(count_of(below_ordered, "<ul class='contains-task-list'>"), 1u) << below_ordered;
  EXPECT_THAT(below_ordered, HasSubstr("<ol>\n"));
}

// A thousand nested lists above one task item: every one of them gets the
// class, a list beside them and a list inside the task item get none.
TEST(RendererTaskLists, DeepNestingMarksEveryListAboveTheItemOnly) {
  std::string markdown;
  // Each "- " moves the content two columns to the right, so the item at depth d needs 2*d spaces
  // to nest in the one before it.
  for (std::size_t depth = 0; depth < 1000; ++depth) markdown += std::string(2 * depth, ' ') + "- a\n";
  markdown += std::string(2000, ' ') + "- [ ] deep\n\nbreak\n\n- [x] task\n  - inside\n\nbreak\n\n- beside\n";
  const std::string html = render_markdown(markdown, 0, {"tasklist"});
  // One thousand outer lists, the list of the "deep" item and the list of the "task" item make
  // 1002. The two left without the class are "inside" and "beside".
  EXPECT_EQ(count_of(html, "<ul class='contains-task-list'>"), 1002u);
  // Prints just the tail on failure, which is where both plain lists are; the whole text would be
  // huge.
  EXPECT_EQ(count_of(html, "<ul>"), 2u) << html.substr(html.size() - 300);
}

TEST(RendererResult, EmptyTreeGivesAnEmptyTextNotNull) {
  const sorvane::extensions::CmarkNodeOwner document(cmark_node_new(CMARK_NODE_DOCUMENT));
  // Calls the renderer directly rather than through render(), because take_text there turns null
  // into an empty string and would hide the very difference under test.
  const sorvane::platform::HeapText html(sorvane_render_html(document.get(), 0, nullptr));
  ASSERT_NE(html, nullptr);
  EXPECT_STREQ(html.get(), "");
}

TEST(RendererFootnotes, EachFootnoteGetsOneBackReference) {
  // x is referenced twice but has one definition, so two footnotes are written. Numbers follow the
  // first reference, which makes x number 1 and y number 2.
  const std::string html = render_markdown("a[^x] b[^y] c[^x]\n\n[^x]: one\n\n[^y]: two\n", CMARK_OPT_FOOTNOTES);
  EXPECT_EQ(count_of(html, "class=\"footnote-backref\""), 2u) << html;
  EXPECT_THAT(html, HasSubstr("<li id=\"fn2\">\n<p>two <a href=\"#fnref2\""));
  // Both footnotes share one section, closed once after the last of them.
  EXPECT_EQ(count_of(html, "</section>"), 1u);
}

}  // namespace
