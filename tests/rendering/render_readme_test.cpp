// A README with every kind of block, from the file to the complete page.
#include "render_support.hpp"

#include "platform/log/log.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

using namespace sorvane;
using namespace sorvane::rendering;
using sorvane::rendering::test::PipelineTest;

namespace {

// The sample file and the picture that the tests use lie in this folder.
const std::filesystem::path kReadmeFolder = std::filesystem::path(SORVANE_TEST_FIXTURES) / "pipeline" / "readme";

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Both steps use the same settings object, since the page takes its frame and its code style from
// what the render left there. The render gets no base directory; the folder is passed just to the
// page step.
std::string render_readme_page(Settings &settings) {
  std::string body = settings.render(kReadmeFolder / "README.Rmd", Appearance::light, std::nullopt);
  return settings.getCompleteHTML("README.Rmd", body, "", "", kReadmeFolder, Appearance::light);
}

// Restores the working directory, which a test changes to resolve a
// relative base directory.
class WorkingDirectory {
 public:
  // The old folder is stored in the initializer list, before the body changes to the new one.
  explicit WorkingDirectory(const std::filesystem::path &folder) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  // Runs on every way out of a test, also when a failed assertion returns early, so later tests
  // start from the folder they expect.
  ~WorkingDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

}  // namespace

TEST_F(PipelineTest, ReadmeBecomesACompletePage) {
  settings().syntaxThemeLight = "github";
  std::string html = render_readme_page(settings());

  EXPECT_TRUE(html.starts_with("<!doctype html>\n<html>\n<head>\n<meta charset='utf-8'>\n")) << html;
  // One joined string fixes the order: title, default sheet, then the highlighter's style with
  // nothing in between.
  EXPECT_TRUE(contains(html, "<title>README.Rmd</title>\n<style type='text/css'>" + test::fixture("default.css") +
                                 "\n</style>\n<style type='text/css'>/* highlight theme: Github"))
      << html;
  // No font was chosen, so there is no font variable either.
  EXPECT_FALSE(contains(html, ":root {"));
  EXPECT_TRUE(html.ends_with("</article>\n\n</body>\n</html>")) << html;

  // The header table opens the article, escaped, with the nested values.
  EXPECT_TRUE(contains(
      html,
      "<article class='markdown-body'>\n<table><tr><td align='right'><strong>title</strong></td><td>Quarterly "
      "&lt;Report&gt;</td></tr>\n<tr><td align='right'><strong>authors</strong></td><td><ul>\n<li>Ada</li>\n"
      "<li>Grace</li></ul></td></tr>\n<tr><td align='right'><strong>output</strong></td><td><table><tr><td "
      "align='right'><strong>html_document</strong></td><td>default</td></tr>\n</table></td></tr>\n</table><h1 id=\"results\">"))
      << html;
  // From here on each kind of block is checked by one piece of markup that it alone brings in:
  // table alignment, task list, footnotes, embedded picture, and code in three languages.
  EXPECT_TRUE(contains(html, "<th>Region</th>\n<th align=\"right\">Sales</th>")) << html;
  EXPECT_TRUE(contains(html, "<ul class='contains-task-list'>")) << html;
  EXPECT_TRUE(contains(html, "<section class=\"footnotes\"")) << html;
  EXPECT_TRUE(contains(html, "<img src=\"data:image/png;base64,")) << html;
  EXPECT_TRUE(contains(html, "<span class=\"hl kwb\">int</span> <span class=\"hl kwd\">main</span>")) << html;
  EXPECT_TRUE(contains(html, "<span class=\"hl kwa\">def</span>")) << html;
  EXPECT_TRUE(contains(html, "<span class=\"hl kwb\">echo</span>")) << html;
  // The header must have been taken out of the text; if it were parsed a second time, its raw line
  // would show up in the article.
  EXPECT_FALSE(contains(html, "title: Quarterly"));
}

TEST_F(PipelineTest, ReadmeAsHighlightedSource) {
  settings().renderAsCode = true;
  std::string html = render_readme_page(settings());
  // The highlight style follows the title directly, so the default sheet is left out in code mode.
  EXPECT_TRUE(contains(html, "<title>README.Rmd</title>\n<style type='text/css'>/* highlight theme: Acid */")) << html;
  EXPECT_TRUE(contains(html, "\npre.hl { white-space: pre; }\n\n</style>\n\n\n</head>\n<body class='hl'>\n"
                             "<pre class='hl'>\n"))
      << html;
  EXPECT_FALSE(contains(html, "markdown-body"));
  EXPECT_FALSE(contains(html, "<table>"));
  // The header stays an ordinary part of the source here: its raw line is shown with the angle
  // brackets escaped, and no table is made of it.
  EXPECT_TRUE(contains(html, "title: Quarterly &lt;Report&gt;")) << html;
  EXPECT_TRUE(contains(html, "<span class=\"hl")) << html;
  EXPECT_TRUE(html.ends_with("\n</pre>\n\n</body>\n</html>")) << html;
}

TEST_F(PipelineTest, RelativeBaseDirectoryIsMadeAbsolute) {
  // The working directory is the parent of the sample folder, so the base directory "readme" used
  // below names that folder.
  WorkingDirectory in_fixtures(kReadmeFolder.parent_path());
  platform::log::MemorySink sink;
  std::string body = settings().render(std::string("![p](pixel.png)\n"), "a.md", Appearance::light, "readme");
  EXPECT_TRUE(contains(body, "src=\"data:image/png;base64,")) << body;
  auto messages = sink.messages("Rendering");
  // The log must show the full path and not the relative name that was passed in. The embedded
  // picture alone would not prove this, since a relative path could also be opened from here.
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "Enabled markdown `local inline image` extension with working path set to `" +
                          kReadmeFolder.string() + "."),
            messages.end());
}
