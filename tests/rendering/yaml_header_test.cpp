/*
 * Tests how Settings::renderYamlHeader turns a YAML header into an HTML table, and when it returns
 * the header as a fenced code block instead. The result comes in two parts, a text and a flag
 * telling whether it is HTML, which render() joins into one value from a fresh Settings object.
 * Broken, cyclic, too large and too deep headers all end in the same fallback.
 */
#include "rendering/yaml_header.hpp"
#include "tests/rendering/settings_test_access.hpp"

#include <gtest/gtest.h>

#include <string>

using sorvane::rendering::yaml::fenced_yaml_block;
using sorvane::rendering::SettingsTestAccess;

namespace {

struct Rendered {
  std::string text;
  bool is_html;
};

Rendered render(const std::string &header, bool table_extension = true) {
  auto settings = SettingsTestAccess::make(true);
  settings->tableExtension = table_extension;
  bool is_html = false;
  std::string text = settings->renderYamlHeader(header, is_html);
  return {text, is_html};
}

// Inserts key and cell as they are, so the expected values must already be escaped, and a cell may
// hold a whole nested table.
std::string row(const std::string &key, const std::string &cell) {
  return "<tr><td align='right'><strong>" + key + "</strong></td><td>" + cell + "</td></tr>\n";
}

std::string table(const std::string &rows) { return "<table>" + rows + "</table>"; }

}  // namespace

TEST(YamlHeader, MappingBecomesATable) {
  struct Case {
    const char *header;
    std::string html;
  };
  // Repeated keys keep a row each, in source order, and scalars keep their spelling, as with 1e3
  // and ~. Entries whose key is a list or mapping are dropped. Collections inside a list item are
  // written in flow style. An empty root gives an empty text that still counts as HTML.
  const Case cases[] = {
      {"title: Report\n", table(row("title", "Report"))},
      {"a: 1\nb: two\na: 3\n", table(row("a", "1") + row("b", "two") + row("a", "3"))},
      {"n: 42\nflag: yes\nnone: ~\nempty:\nsci: 1e3\nq: \"on\"\n",
       table(row("n", "42") + row("flag", "yes") + row("none", "~") + row("empty", "") + row("sci", "1e3") +
             row("q", "on"))},
      {"list: [a, b]\n", table(row("list", "<ul>\n<li>a</li>\n<li>b</li></ul>"))},
      {"list: []\nmap: {}\n", table(row("list", "") + row("map", ""))},
      {"outer:\n  inner: x\n", table(row("outer", table(row("inner", "x"))))},
      {"? [k]\n: dropped\n? {m: 1}\n: dropped\nkept: v\n", table(row("kept", "v"))},
      {"items:\n  - [a, b]\n  - {k: v, l: [1]}\n  - []\n",
       table(row("items", "<ul>\n<li>[a, b]</li>\n<li>{k: v, l: [1]}</li>\n<li>[]</li></ul>"))},
      {"{}\n", ""},
      {"[]\n", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.header);
    Rendered got = render(c.header);
    EXPECT_TRUE(got.is_html);
    EXPECT_EQ(got.text, c.html);
  }
}

// Covers both ways text gets out: table cells, and the flow style used within list items.
TEST(YamlHeader, DocumentTextIsEscaped) {
  Rendered got = render("\"<b>k&\": \"<script>alert('x')</script>\"\nl: ['<i>', {\"<a>\": '\"'}]\n");
  EXPECT_TRUE(got.is_html);
  EXPECT_EQ(got.text, table(row("&lt;b&gt;k&amp;", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;") +
                            row("l", "<ul>\n<li>&lt;i&gt;</li>\n<li>{&lt;a&gt;: &quot;}</li></ul>")));
}

TEST(YamlHeader, FallsBackToAFencedBlock) {
  // Besides broken YAML, these are headers without a mapping at the root and one with a second
  // document. Each comes back unchanged between the fences.
  const char *headers[] = {
      "title: [unclosed\n", "# only a comment\n", "just a scalar\n", "- a\n- b\n", "a: 1\n--- \nb: 2\n",
      "",
  };
  for (const char *header : headers) {
    SCOPED_TRACE(header);
    Rendered got = render(header);
    EXPECT_FALSE(got.is_html);
    EXPECT_EQ(got.text, std::string("```yaml\n") + header + "```\n");
  }
  // The same header gives a table when the table extension is on.
  Rendered off = render("title: Report\n", false);
  EXPECT_FALSE(off.is_html);
  EXPECT_EQ(off.text, "```yaml\ntitle: Report\n```\n");
}

TEST(YamlHeader, CyclicAndHugeTreesFallBack) {
  // An alias inside its own anchor's node forms a cycle.
  EXPECT_FALSE(render("a: &x [1, *x]\n").is_html);

  // Nine levels of ten aliases each stand for a billion nodes.
  std::string laughs = "l0: &l0 [x, x, x, x, x, x, x, x, x, x]\n";
  // Each line lists the previous anchor ten times, so l1 stands for 100 texts and l8 for 10 to the
  // 9th, while the source stays short.
  for (int level = 1; level < 9; ++level) {
    std::string previous = "*l" + std::to_string(level - 1);
    laughs += "l" + std::to_string(level) + ": &l" + std::to_string(level) + " [";
    for (int item = 0; item < 10; ++item) laughs += (item ? ", " : "") + previous;
    laughs += "]\n";
  }
  Rendered got = render(laughs);
  EXPECT_FALSE(got.is_html);
  EXPECT_EQ(got.text, "```yaml\n" + laughs + "```\n");
}

// Few nodes but much text: 1 MiB once at the anchor and 20 more times through the aliases, about
// 21 MiB in all. A limit on the number of nodes would not catch this.
TEST(YamlHeader, AliasesOfALongTextFallBack) {
  std::string header = "a: &x " + std::string(1 << 20, 'x') + "\nb: [";
  for (int item = 0; item < 20; ++item) header += (item ? ", " : "") + std::string("*x");
  header += "]\n";
  EXPECT_FALSE(render(header).is_html);
}

TEST(YamlHeader, NestingDepthIsBounded) {
  // A depth of 2 gives "k: [[x]]". With the root and the scalar added, 62 brackets make 64 levels,
  // the deepest accepted, and 63 make 65.
  auto nested = [](int depth) { return "k: " + std::string(depth, '[') + "x" + std::string(depth, ']') + "\n"; };
  // The root mapping and the scalar count as levels of their own.
  EXPECT_TRUE(render(nested(62)).is_html);
  EXPECT_FALSE(render(nested(63)).is_html);
  // Deep flow nesting is refused before the parser spends minutes on it.
  EXPECT_FALSE(render("k: " + std::string(200000, '[') + "\n").is_html);
  // Brackets in texts count too, but only past the nesting bound.
  EXPECT_TRUE(render("k: '" + std::string(60, '[') + "'\n").is_html);
}

// The fence is one backtick longer than the longest run that begins a line, indented or not: 3
// gives 4, and 5 gives 6. The run of six in the middle of a line could not close a block, so the
// fence stays at three.
TEST(YamlHeader, FenceOutlastsBacktickRunsInTheHeader) {
  EXPECT_EQ(fenced_yaml_block("a\n```\nb\n"), "````yaml\na\n```\nb\n````\n");
  EXPECT_EQ(fenced_yaml_block("  `````x\n"), "``````yaml\n  `````x\n``````\n");
  EXPECT_EQ(fenced_yaml_block("a `````` b\n"), "```yaml\na `````` b\n```\n");
}
