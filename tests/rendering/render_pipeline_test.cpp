// Markdown text and files through the whole pipeline, with the real parser
// and the real highlighting engine.
#include "render_support.hpp"

#include "platform/log/log.hpp"

#include <algorithm>
#include <string>

using namespace std::string_literals;
using namespace sorvane;
using namespace sorvane::rendering;
using sorvane::rendering::test::PipelineTest;

namespace {

// A header with a single key, followed by one paragraph. The tests below change the file name or a
// setting and look at which part becomes what.
const std::string kRmdText = "---\ntitle: Report\n---\nSome *text*\n";
// There is no newline after the closing tag, so the rendered body follows it directly.
const std::string kTitleTable =
    "<table><tr><td align='right'><strong>title</strong></td><td>Report</td></tr>\n</table>";

// The default name ends in .md, for which the factory settings look for no header.
std::string render_text(const std::string &text, const std::string &filename = "doc.md") {
  return PipelineTest::settings().render(text, filename, Appearance::light, "/tmp");
}

}  // namespace

TEST_F(PipelineTest, RMarkdownHeaderBecomesATableAheadOfTheBody) {
  // The upper-case name shows that the file extension is compared without regard to case. The next
  // check ends the header with "..." in place of "---", with the same result.
  EXPECT_EQ(render_text(kRmdText, "REPORT.RMD"), kTitleTable + "<p>Some <em>text</em></p>\n");
  EXPECT_EQ(render_text("---\ntitle: Report\n...\nSome *text*\n", "a.rmd"), kTitleTable + "<p>Some <em>text</em></p>\n");
}

TEST_F(PipelineTest, HeaderIsLookedForOnlyWhereTheSettingsSay) {
  // What plain Markdown makes of the same text: the first "---" is a rule, and the second one
  // underlines "title: Report" and turns it into a second-level heading.
  const std::string whole = "<hr />\n<h2 id=\"title-report\">title: Report</h2>\n<p>Some <em>text</em></p>\n";
  EXPECT_EQ(render_text(kRmdText, "notes.md"), whole);
  settings().yamlExtensionAll = true;
  EXPECT_EQ(render_text(kRmdText, "notes.md"), kTitleTable + "<p>Some <em>text</em></p>\n");
  // The main switch wins: with it off, neither the .rmd name nor the option for all files, still
  // on here, brings the table back.
  settings().yamlExtension = false;
  EXPECT_EQ(render_text(kRmdText, "notes.rmd"), whole);
}

TEST_F(PipelineTest, HeaderThatIsNoMappingIsParsedAsAYamlCodeBlock) {
  // Highlighting would put spans into the code block; without it the block can be compared as
  // plain text.
  settings().syntaxHighlightExtension = false;
  // The header is valid YAML but a list, which has no keys to fill a table with.
  EXPECT_EQ(render_text("---\n- a\n- b\n---\nbody\n", "x.rmd"),
            "<pre><code class=\"language-yaml\">- a\n- b\n</code></pre>\n<p>body</p>\n");
  // A proper mapping takes the same way when tables are switched off, as the header's table
  // depends on that extension too.
  settings().tableExtension = false;
  EXPECT_EQ(render_text(kRmdText, "x.rmd"), "<pre><code class=\"language-yaml\">title: Report\n</code></pre>\n<p>Some <em>text</em></p>\n");
  // A fence inside the header cannot end the block early.
  EXPECT_EQ(render_text("---\na: [\n```\n<b>x</b>\n---\n", "x.rmd"),
            "<pre><code class=\"language-yaml\">a: [\n```\n&lt;b&gt;x&lt;/b&gt;\n</code></pre>\n");
}

TEST_F(PipelineTest, HeaderMarkupCannotReachThePage) {
  EXPECT_EQ(render_text("---\ntitle: <script>x()</script>\n---\n", "x.rmd"),
            "<table><tr><td align='right'><strong>title</strong></td><td>&lt;script&gt;x()&lt;/script&gt;</td></tr>\n"
            "</table>");
}

TEST_F(PipelineTest, NulBytesDoNotCutTheDocument) {
  // The s suffix keeps the text beyond the NUL byte. That byte becomes U+FFFD, written EF BF BD;
  // the literal is split after it because the b would otherwise be read as another hex digit.
  EXPECT_EQ(render_text("a\0b\n\nafter\n"s), "<p>a\xEF\xBF\xBD" "b</p>\n<p>after</p>\n");
}

TEST_F(PipelineTest, DebugTableComesFirst) {
  settings().debug = true;
  // The order is debug style and table, header table, body. The two checks fix both ends and leave
  // the changing debug values in the middle alone.
  std::string body = render_text(kRmdText, "x.rmd");
  EXPECT_TRUE(body.starts_with("<style type=\"text/css\">\ntable.debug td {")) << body;
  EXPECT_TRUE(body.ends_with("</table>\n" + kTitleTable + "<p>Some <em>text</em></p>\n")) << body;
}

TEST_F(PipelineTest, CodeModeReturnsTheHighlightedSourceAlone) {
  settings().renderAsCode = true;
  settings().debug = true;
  std::string body = render_text("# Title\n");
  // The debug option is on but must add nothing here. The body has to equal the direct result of
  // renderCode, whose value() throws if there is none.
  EXPECT_EQ(body, settings().renderCode("# Title\n", Appearance::light, "/tmp").value());
  EXPECT_EQ(body.find("Debug info"), std::string::npos);
  EXPECT_NE(body.find("<span class=\"hl"), std::string::npos) << body;
}

TEST_F(PipelineTest, FencedCodeIsHighlighted) {
  std::string body = render_text("```python\ndef f():\n    return 1\n```\n");
  EXPECT_NE(body.find("<span class=\"hl kwa\">def</span>"), std::string::npos) << body;
}

TEST_F(PipelineTest, FilesAreReadAsUtf8) {
  const auto folder = test::scratch_root() / "files";
  test::write_file(folder / "good.md", "# Caf\xC3\xA9\n");
  // E9 is a Latin-1 letter without the bytes UTF-8 wants after it, and FF cannot occur in UTF-8 at
  // all.
  test::write_file(folder / "bad.md", "caf\xE9 and \xFF\n");
  test::write_file(folder / "empty.md", "");

  platform::log::MemorySink sink;
  EXPECT_EQ(settings().render(folder / "good.md", Appearance::light, std::nullopt), "<h1 id=\"caf\xC3\xA9\">Caf\xC3\xA9</h1>\n");
  // An empty file gives the same empty string as a failed read, so the messages are searched below
  // to tell the two apart.
  EXPECT_EQ(settings().render(folder / "empty.md", Appearance::light, std::nullopt), "");
  EXPECT_TRUE(sink.messages("Rendering").size() > 0);
  for (const std::string &message : sink.messages("Rendering")) {
    EXPECT_EQ(message.find("Unable to read"), std::string::npos) << message;
  }

  EXPECT_EQ(settings().render(folder / "bad.md", Appearance::light, std::nullopt),
            "<p>caf\xEF\xBF\xBD and \xEF\xBF\xBD</p>\n");
  auto messages = sink.messages("Rendering");
  // One warning for the file, although two bytes were replaced. The sink has been listening since
  // the valid files, so none of those may have caused a warning either.
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string &m) { return m.find("not valid UTF-8") != std::string::npos; }),
            1);

  sink.clear();
  EXPECT_EQ(settings().render(folder / "missing.md", Appearance::light, std::nullopt), "");
  // A folder exists but cannot be read as a file, and is handled like a missing one.
  EXPECT_EQ(settings().render(folder, Appearance::light, std::nullopt), "");
  // One message for each failed read and no others, so rendering stops before any extension is
  // attached and logged.
  EXPECT_EQ(sink.messages("Rendering").size(), 2u);
  EXPECT_TRUE(sink.messages("Rendering")[0].starts_with("Unable to read the file ")) << sink.messages("Rendering")[0];
}

TEST_F(PipelineTest, FileNameDecidesTheHeaderTest) {
  // This overload is given no separate name, so the mixed-case file extension must come from the
  // path itself.
  const auto file = test::scratch_root() / "files" / "Report.Rmd";
  test::write_file(file, kRmdText);
  EXPECT_EQ(settings().render(file, Appearance::light, std::nullopt), kTitleTable + "<p>Some <em>text</em></p>\n");
}
