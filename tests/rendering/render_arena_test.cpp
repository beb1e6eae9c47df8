// The memory of a render's tree: nodes in slabs of their own, the rest in the
// library's arena, the same tree and page as with the library's allocator.
#include "rendering/render_arena.hpp"

#include "extensions/cmark_owners.hpp"
#include "platform/heap_text.hpp"

#include <cmark-gfm/node.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using sorvane::rendering::RenderArena;

namespace {

// The tree lives in mem, but the page is copied into a string before the inner block ends the
// parser, so the result needs neither.
std::string page_of(const std::string &markdown, cmark_mem *mem) {
  std::string page;
  {
    sorvane::extensions::CmarkParserOwner parser(cmark_parser_new_with_mem(CMARK_OPT_FOOTNOTES, mem));
    cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
    cmark_node *document = cmark_parser_finish(parser.get());
    sorvane::platform::HeapText html(
        cmark_render_html_with_mem(document, CMARK_OPT_FOOTNOTES, nullptr, cmark_get_default_mem_allocator()));
    page = html.get();
    // Only a tree from the library's own allocator is freed here; an arena's tree goes with the
    // arena.
    if (mem == cmark_get_default_mem_allocator()) cmark_node_free(document);
  }
  return page;
}

}  // namespace

TEST(RenderArena, NodesComeZeroedAndStayApartFromOtherBlocks) {
  const RenderArena arena;
  cmark_mem *mem = arena.mem();
  std::vector<unsigned char *> nodes;
  // More than one slab's worth.
  for (int i = 0; i < 10000; ++i) {
    auto *node = static_cast<unsigned char *>(mem->calloc(1, sizeof(cmark_node)));
    ASSERT_NE(node, nullptr);
    for (std::size_t at = 0; at < sizeof(cmark_node); ++at) ASSERT_EQ(node[at], 0) << i;
    // Each node is filled with the low byte of its number, for example 300 & 0xFF = 44, so the
    // check of the last bytes below finds a later block that ran into it.
    std::memset(node, i & 0xFF, sizeof(cmark_node));
    nodes.push_back(node);
  }
  // These 3 * 7 = 21 bytes are no node; the five bytes copied in include the terminating zero that
  // the string comparison needs.
  auto *other = static_cast<char *>(mem->calloc(3, 7));
  std::memcpy(other, "kept", 5);
  other = static_cast<char *>(mem->realloc(other, 4096));
  EXPECT_STREQ(other, "kept");
  for (int i = 0; i < 10000; ++i) EXPECT_EQ(nodes[i][sizeof(cmark_node) - 1], i & 0xFF) << i;
  mem->free(nodes[5]);
  mem->free(other);
}

TEST(RenderArena, ABlockOfANodesSizeCanGrow) {
  const RenderArena arena;
  cmark_mem *mem = arena.mem();
  auto *block = static_cast<unsigned char *>(mem->calloc(1, sizeof(cmark_node)));
  for (std::size_t at = 0; at < sizeof(cmark_node); ++at) block[at] = static_cast<unsigned char>(at);
  // The block has a node's size, so growing it fourfold must carry its bytes over to wherever the
  // larger block lies.
  auto *grown = static_cast<unsigned char *>(mem->realloc(block, 4 * sizeof(cmark_node)));
  ASSERT_NE(grown, nullptr);
  for (std::size_t at = 0; at < sizeof(cmark_node); ++at) EXPECT_EQ(grown[at], static_cast<unsigned char>(at));
  mem->free(grown);
}

TEST(RenderArena, TheTreeGivesTheSamePageAsWithTheLibrarysAllocator) {
  std::string markdown;
  for (int i = 0; i < 3000; ++i) {
    // The references run from 0 to 6 but only [^3] is defined, so the tree holds footnotes with
    // and without a definition.
    markdown += "# Heading " + std::to_string(i) + "\n\nSome *text* with `code`, a [link](x) and a note[^" +
                std::to_string(i % 7) + "].\n\n> - item\n>   more\n\n";
  }
  markdown += "[^3]: A footnote.\n";
  const std::string expected = page_of(markdown, cmark_get_default_mem_allocator());
  // The second round uses a new arena after the first one is destroyed, which shows that nothing
  // of the first is still needed.
  for (int round = 0; round < 2; ++round) {
    const RenderArena arena;
    EXPECT_EQ(page_of(markdown, arena.mem()), expected) << round;
  }
}
