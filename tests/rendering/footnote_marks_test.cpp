// The footnote option is left off for texts without a footnote mark: the
// pages must be those that the option gives.
#include "rendering/footnote_marks.hpp"

#include "render_support.hpp"

#include "extensions/cmark_owners.hpp"
#include "extensions/html_renderer.h"
#include "platform/heap_text.hpp"
#include "rendering/extension_attach.hpp"
#include "rendering/render_arena.hpp"

#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace sorvane;
using namespace sorvane::rendering;
using sorvane::rendering::test::PipelineTest;

namespace {

// The render's parse and page with the option bits given, in the render's own
// memory: with the plain allocator the library reads freed memory on `[\^x]`.
std::string page_with(Settings &settings, const std::string &markdown, int options) {
  const RenderArena arena;
  extensions::CmarkParserOwner parser(cmark_parser_new_with_mem(options, arena.mem()));
  attach_leading_extensions(parser.get(), settings);
  attach_trailing_extensions(parser.get(), settings, Appearance::light, "/tmp");
  cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
  cmark_node *document = cmark_parser_finish(parser.get());  // the arena's
  cmark_llist *attached = cmark_parser_get_syntax_extensions(parser.get());
  platform::HeapText html(sorvane_render_html_with_mem(document, options, attached, cmark_get_default_mem_allocator()));
  return html ? html.get() : "";
}

std::string page_with_footnotes(Settings &settings, const std::string &markdown) {
  return page_with(settings, markdown, parser_options(settings) | CMARK_OPT_FOOTNOTES);
}

std::string page_without_footnotes(Settings &settings, const std::string &markdown) {
  return page_with(settings, markdown, parser_options(settings) & ~CMARK_OPT_FOOTNOTES);
}

// Real documents: the Markdown that the system's packages install, and the
// test fixtures, at most 8 MiB in name order.
std::vector<std::filesystem::path> real_documents() {
  std::vector<std::filesystem::path> found;
  std::error_code ignored;
  for (const auto *root : {"/usr/share/doc", SORVANE_TEST_FIXTURES}) {
    for (std::filesystem::recursive_directory_iterator it(root, ignored), end; it != end; it.increment(ignored)) {
      if (it->is_regular_file(ignored) && it->path().extension() == ".md") found.push_back(it->path());
    }
  }
  std::sort(found.begin(), found.end());
  std::uintmax_t total = 0;
  auto past = std::find_if(found.begin(), found.end(), [&total](const std::filesystem::path &path) {
    std::error_code size_error;
    total += std::filesystem::file_size(path, size_error);
    return total > 8u * 1024u * 1024u;
  });
  found.erase(past, found.end());
  return found;
}

}  // namespace

TEST(FootnoteMarks, TextsThatMayHoldAFootnote) {
  struct Case {
    const char *markdown;
    bool may;
  };
  const Case cases[] = {
      {"", false},
      {"plain text, [a link](x) and [a] [b][c]", false},
      {"[ ^a] [*^a*] ^a [\n^a] [\\\\^a] [", false},
      {"x[^1]\n\n[^1]: note", true},
      {"[^a]", true},
      {"x [\\^a]", true},
      {"[&#94;a] b", true},
      {"[&Hat;a]", true},
      {"trailing [\\", false},
  };
  for (const Case &c : cases) EXPECT_EQ(may_have_footnotes(c.markdown), c.may) << c.markdown;
}

// Each kind of mark can change the page, so none can be left out.
TEST_F(PipelineTest, EachFootnoteMarkCanChangeThePage) {
  settings().syntaxHighlightExtension = false;
  for (const char *markdown : {"x[^1]\n\n[^1]: note", "x [\\^a]", "[&#94;a] b\n\n[^a]: y"}) {
    EXPECT_NE(page_with_footnotes(settings(), markdown), page_without_footnotes(settings(), markdown)) << markdown;
  }
}

TEST_F(PipelineTest, RealDocumentsWithoutFootnoteMarksGiveTheSamePageWithoutTheOption) {
  settings().syntaxHighlightExtension = false;
  settings().unsafeHTMLOption = true;
  std::size_t compared = 0;
  for (const auto &path : real_documents()) {
    const std::string markdown = sorvane::testing::read_file(path);
    if (may_have_footnotes(markdown)) continue;
    ++compared;
    EXPECT_EQ(page_with_footnotes(settings(), markdown), page_without_footnotes(settings(), markdown)) << path;
  }
  EXPECT_GT(compared, 0u);
}
