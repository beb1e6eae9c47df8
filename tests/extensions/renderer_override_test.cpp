// Guards the link-time replacement of cmark-gfm's renderer and registration:
// if the stock definitions won, pages would silently lose the system's shapes.
#include "tests/extensions/renderer_support.hpp"

#include <cmark-gfm_version.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using sorvane::testing::render_markdown;
using sorvane::testing::take_text;
using ::testing::HasSubstr;

TEST(RendererOverride, LibraryIsTheReleaseTheOverridesAreWrittenFor) {
  EXPECT_EQ(cmark_version(), CMARK_GFM_VERSION);
  EXPECT_STREQ(cmark_version_string(), "0.29.0.gfm.6");
}

TEST(RendererOverride, RegistrationIsTheSystemsOwn) {
  cmark_gfm_core_extensions_ensure_registered();
  for (const char *name : {"table", "strikethrough", "autolink", "tagfilter", "tasklist", "syntaxhighlight"}) {
    EXPECT_NE(cmark_find_syntax_extension(name), nullptr) << name;
  }
}

TEST(RendererOverride, RendererIsTheSystemsOwn) {
  EXPECT_THAT(render_markdown("- [ ] a\n", 0, {"tasklist"}), HasSubstr("<ul class='contains-task-list'>"));
}

TEST(RendererOverride, LibrarysInternalCallsReachTheSystemsRenderer) {
  // cmark_markdown_to_html calls cmark_render_html inside the library; the
  // numeric footnote ids are this renderer's.
  const char *markdown = "a[^n]\n\n[^n]: b\n";
  const std::string html = take_text(cmark_markdown_to_html(markdown, std::strlen(markdown), CMARK_OPT_FOOTNOTES));
  EXPECT_THAT(html, HasSubstr("<a href=\"#fn1\" id=\"fnref1\">1</a>"));
}

}  // namespace
