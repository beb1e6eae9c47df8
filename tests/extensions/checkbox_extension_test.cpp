/*
 * Tests the checkbox extension by attaching it to a parser by hand and looking at both the HTML
 * and the node getters. One extension object serves the whole suite, while each render gets a new
 * parser.
 */
#include "extensions/checkbox.h"
#include "tests/extensions/renderer_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace sorvane::testing;

// Nothing registers the extension: a caller makes it and attaches it itself.
class CheckboxExtension : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { extension_.reset(create_checkbox_extension()); }
  // Frees the extension at the end of the suite instead of leaving it to the destruction of static
  // objects.
  static void TearDownTestSuite() { extension_.reset(); }

  static Parser parser_with_checkbox() {
    Parser parser(cmark_parser_new(CMARK_OPT_DEFAULT));
    cmark_parser_attach_syntax_extension(parser.get(), extension_.get());
    return parser;
  }

  static std::string render_with_checkbox(const std::string &markdown) {
    Parser parser = parser_with_checkbox();
    Document document = parse(parser.get(), markdown);
    return render(parser.get(), document.get(), CMARK_OPT_DEFAULT);
  }

  static inline sorvane::extensions::CmarkExtensionOwner extension_;
};

TEST_F(CheckboxExtension, BoxesOpeningAListItem) {
  EXPECT_EQ(render_with_checkbox("- [x] done\n- [X] also\n- [ ] todo\n"),
            "<ul>\n<li><input type=\"checkbox\" checked /> done</li>\n<li><input type=\"checkbox\" checked /> "
            "also</li>\n<li><input type=\"checkbox\" /> todo</li>\n</ul>\n");
}

// The cases are a box in mid-text, one outside a list, one in a quote within an item, two letters
// between brackets, and a bracket left open. The expected HTML comes from a parser without the
// extension.
TEST_F(CheckboxExtension, BracketsElsewhereStayText) {
  for (const char *markdown : {"- see [x] later", "[x] outside", "- > [x] quoted", "- [xy] two", "1. [x"}) {
    Parser parser(cmark_parser_new(CMARK_OPT_DEFAULT));
    Document plain = parse(parser.get(), markdown);
    EXPECT_EQ(render_with_checkbox(markdown), render(parser.get(), plain.get(), CMARK_OPT_DEFAULT)) << markdown;
  }
}

// Lists the root too, in document order. Containers are visited on entry and again on exit, so
// taking only the entry events lists each node once.
std::vector<cmark_node *> nodes_below(cmark_node *root) {
  std::vector<cmark_node *> nodes;
  sorvane::extensions::CmarkIterOwner iterator(cmark_iter_new(root));
  cmark_event_type event;
  while ((event = cmark_iter_next(iterator.get())) != CMARK_EVENT_DONE) {
    if (event == CMARK_EVENT_ENTER) nodes.push_back(cmark_iter_get_node(iterator.get()));
  }
  return nodes;
}

TEST_F(CheckboxExtension, GettersAnswerOnlyForBoxes) {
  Parser parser = parser_with_checkbox();
  Document document = parse(parser.get(), "- [x] done\n- [ ] todo\n");
  std::vector<int> states;
  for (cmark_node *node : nodes_below(document.get())) {
    if (cmark_node_get_type(node) != CMARK_NODE_CHECKBOX) {
      EXPECT_EQ(cmark_node_get_checkbox_checked(node), -1);
      EXPECT_EQ(cmark_node_get_checkbox_location(node), -1);
      EXPECT_EQ(cmark_node_get_checkbox_length(node), -1);
      continue;
    }
    EXPECT_STREQ(cmark_node_get_type_string(node), "checkbox");
    // The box stands at column 2 of its line yet reports 0, so the location counts from the start
    // of the item's text; the length covers the three characters "[x]".
    EXPECT_EQ(cmark_node_get_checkbox_location(node), 0);
    EXPECT_EQ(cmark_node_get_checkbox_length(node), 3);
    states.push_back(cmark_node_get_checkbox_checked(node));
  }
  // One checked and one open box, in the order of the document.
  EXPECT_EQ(states, (std::vector<int>{1, 0}));
  EXPECT_EQ(cmark_node_get_checkbox_checked(nullptr), -1);
}

TEST_F(CheckboxExtension, IsNotRegistered) {
  // Registers the core set first, so that the lookup would find the extension if it belonged to
  // that set.
  cmark_gfm_core_extensions_ensure_registered();
  EXPECT_EQ(cmark_find_syntax_extension("checkbox"), nullptr);
}

}  // namespace
