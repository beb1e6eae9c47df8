// Adjacent text nodes are merged once per document: whichever of the merging
// extensions are attached, and in whatever order, the document leaves
// post-processing merged, and another extension's post-processing between them
// sees it merged as before.
#include "tests/extensions/renderer_support.hpp"

#include <cmark-gfm-extension_api.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sorvane::testing::make_parser;
using sorvane::testing::parse;

// Six separate texts in a heading, a paragraph, a quote and a list. The emphasis node stands
// between "quoted " and " too", so they are not siblings in a row, and adjacent texts come only
// from the splitter.
constexpr const char *kDocument = "# Title here\n\nsome text\n\n> quoted *text* too\n\n- an item\n";

// Calls `visit` once per node, parents before children. Containers also give an exit event, which
// is skipped so that they are not visited twice. `visit` should only look at the tree or note
// nodes, because the iterator is still walking it.
template <typename Visit>
void for_each_entered(cmark_node *root, Visit visit) {
  sorvane::extensions::CmarkIterOwner iter(cmark_iter_new(root));
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    if (event == CMARK_EVENT_ENTER) visit(cmark_iter_get_node(iter.get()));
  }
}

bool is_text(cmark_node *node) { return node != nullptr && cmark_node_get_type(node) == CMARK_NODE_TEXT; }

// Looking only at the next sibling is enough: the walk enters each node, so a pair is found from
// its left half.
bool has_adjacent_text_nodes(cmark_node *root) {
  bool found = false;
  for_each_entered(root, [&found](cmark_node *node) {
    found = found || (is_text(node) && is_text(cmark_node_next(node)));
  });
  return found;
}

// Other extensions' post-processing: one that splits every text in two, as an
// extension that inserts nodes may, and one that looks at the tree.
cmark_node *split_texts(cmark_syntax_extension *, cmark_parser *, cmark_node *root) {
  std::vector<cmark_node *> texts;
  for_each_entered(root, [&texts](cmark_node *node) {
    if (is_text(node) && std::string(cmark_node_get_literal(node)).size() > 1) texts.push_back(node);
  });
  // The tree is changed only after the walk has ended, so the iterator does not meet nodes that
  // are being inserted. Texts of one byte were left out, as their second half would be empty.
  for (cmark_node *text : texts) {
    // A copy, because setting the literal of `text` below replaces the string that the returned
    // pointer refers to. "some text" becomes "s" and "ome text". The cut is by bytes, which is
    // fine for the ASCII document.
    const std::string literal = cmark_node_get_literal(text);
    cmark_node *rest = cmark_node_new(CMARK_NODE_TEXT);
    cmark_node_set_literal(rest, literal.substr(1).c_str());
    cmark_node_set_literal(text, literal.substr(0, 1).c_str());
    // From here the tree owns `rest` and frees it with the document.
    cmark_node_insert_after(text, rest);
  }
  return root;
}

// Starts as true, so a probe that is not run at all fails the test instead of passing it.
bool probe_saw_split_text = true;

cmark_node *probe(cmark_syntax_extension *, cmark_parser *, cmark_node *root) {
  probe_saw_split_text = has_adjacent_text_nodes(root);
  return root;
}

using Extension = sorvane::extensions::CmarkExtensionOwner;

// The extension is not registered with cmark, so it can't be found by name, and the returned owner
// has to outlive the parsers it is attached to.
Extension other_extension(const char *name, cmark_postprocess_func postprocess) {
  Extension extension(cmark_syntax_extension_new(name));
  cmark_syntax_extension_set_postprocess_func(extension.get(), postprocess);
  return extension;
}

// Holds the two extensions as members, so they outlive the parser that `parsed` makes for each
// call. The splitter is attached first because post-processing runs in the order of attachment:
// the merging extensions must meet texts that are already split.
class TextMerging : public ::testing::Test {
 protected:
  // The document after post-processing by the splitter and then `names` in order.
  sorvane::testing::Document parsed(const std::vector<std::string> &names) {
    auto parser = make_parser(CMARK_OPT_DEFAULT, {});
    cmark_parser_attach_syntax_extension(parser.get(), splitter_.get());
    for (const std::string &name : names) {
      cmark_syntax_extension *extension = name == "probe" ? probe_.get() : cmark_find_syntax_extension(name.c_str());
      cmark_parser_attach_syntax_extension(parser.get(), extension);
    }
    return parse(parser.get(), kDocument);
  }

  Extension splitter_ = other_extension("splitter", split_texts);
  Extension probe_ = other_extension("probe", probe);
};

// The control for the tests below: with no merging extension the split texts stay, so a merged
// document there is the work of the extensions named.
TEST_F(TextMerging, TheSplitterLeavesAdjacentTexts) { EXPECT_TRUE(has_adjacent_text_nodes(parsed({}).get())); }

TEST_F(TextMerging, EveryOrderOfTheMergingExtensionsLeavesTheDocumentMerged) {
  const std::vector<std::vector<std::string>> orders = {
      {"heads"},
      {"inlineimage"},
      {"heads", "inlineimage"},
      {"inlineimage", "heads"},
      {"table", "autolink", "heads", "inlineimage", "emoji"},
      {"heads", "emoji", "inlineimage", "tasklist"},
  };
  for (const auto &order : orders) {
    EXPECT_FALSE(has_adjacent_text_nodes(parsed(order).get())) << order.front() << " first, " << order.size();
  }
}

TEST_F(TextMerging, AnotherExtensionBetweenThemSeesTheDocumentMerged) {
  // The probe writes its flag while this line parses, so the flag is read only afterwards.
  const auto document = parsed({"heads", "probe", "inlineimage"});
  EXPECT_FALSE(probe_saw_split_text);
  EXPECT_FALSE(has_adjacent_text_nodes(document.get()));
}

}  // namespace
