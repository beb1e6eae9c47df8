/*
 * Renders short Markdown samples with the "mention" extension attached and looks for the link
 * expected for each login, or demands the ordinary output where the text must stay literal. The
 * expected anchors and the rendering each come from one helper. The last test skips the HTML and
 * reads the login from the parsed tree, to check who owns the string.
 */
#include "extensions/mention.h"
#include "tests/extensions/renderer_support.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sorvane::testing;

std::string link(const std::string &login) {
  return "<a href=\"https://github.com/" + login + "\">@" + login + "</a>";
}

// Attaches the extra extensions first and "mention" last. Registration must come before the
// lookups, since cmark_find_syntax_extension returns null for a name that is not yet registered.
std::string render_with_mentions(const std::string &markdown, std::initializer_list<const char *> more = {}) {
  std::vector<const char *> names(more);
  names.push_back("mention");
  cmark_gfm_core_extensions_ensure_registered();
  Parser parser(cmark_parser_new(CMARK_OPT_DEFAULT));
  for (const char *name : names) {
    cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension(name));
  }
  Document document = parse(parser.get(), markdown);
  return render(parser.get(), document.get(), CMARK_OPT_DEFAULT);
}

struct MentionCase {
  const char *markdown;
  std::string html;
};

// A mention starts at the beginning of a line or after a blank. Hyphens belong to the login, even
// alone or at its end, while a full stop or underscore ends it: "@jane_doe" links "jane" and
// leaves "_doe" as text.
TEST(MentionLinks, WhereMentionsStartAndEnd) {
  const MentionCase cases[] = {
      {"@alice", "<p>" + link("alice") + "</p>\n"},
      {"ask @jane-doe.", "<p>ask " + link("jane-doe") + ".</p>\n"},
      {"a\t@alice", "<p>a\t" + link("alice") + "</p>\n"},
      {"first\n@alice", "<p>first\n" + link("alice") + "</p>\n"},
      {"# @alice", "<h1>" + link("alice") + "</h1>\n"},
      {"@jane_doe", "<p>" + link("jane") + "_doe</p>\n"},
      {"@- and @ab-", "<p>" + link("-") + " and " + link("ab-") + "</p>\n"},
      {"*hi @bob*", "<em>hi " + link("bob") + "</em>"},
      {"[hi @bob](x)", "<p><a href=\"x\">hi " + link("bob") + "</a></p>\n"},
  };
  for (const MentionCase &mention : cases) {
    const std::string html = render_with_mentions(mention.markdown);
    // Searches for a fragment, which lets the emphasis case name only its em element and not the
    // paragraph around it.
    EXPECT_NE(html.find(mention.html), std::string::npos) << mention.markdown << "\n" << html;
  }
}

// An @ right after another character, such as a letter, a bracket, an asterisk or a second @,
// starts nothing, and neither does one followed by a blank, a full stop or a non-ASCII letter. The
// backslash escape, the code span and the four-space code block keep their usual Markdown meaning.
TEST(MentionLinks, TextThatStaysLiteral) {
  const char *cases[] = {
      "mail@home",  "(@alice)", "@ alice", "@.", "end @", "@@alice", "@\xC3\x89mile",
      "\\@alice",   "`@alice`", "    @alice", "*@alice*",
  };
  for (const char *markdown : cases) {
    const std::string html = render_with_mentions(markdown);
    EXPECT_EQ(html.find("<a "), std::string::npos) << markdown << "\n" << html;
    // Stronger than the check for an anchor: the output must equal that of a render which does not
    // ask for the extension.
    EXPECT_EQ(html, render_markdown(markdown)) << markdown;
  }
}

TEST(MentionLinks, InATableCellAndAnImageDescription) {
  EXPECT_NE(render_with_mentions("| who |\n|---|\n| @alice |", {"table"}).find("<td>" + link("alice") + "</td>"),
            std::string::npos);
  // The image's alt text keeps only "hi ", so the mention node adds nothing to a description.
  EXPECT_EQ(render_with_mentions("![hi @bob](p.png)"), "<p><img src=\"p.png\" alt=\"hi \" /></p>\n");
}

TEST(MentionLinks, LoginIsOwnedByTheNode) {
  cmark_gfm_core_extensions_ensure_registered();
  Parser parser(cmark_parser_new(CMARK_OPT_DEFAULT));
  cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension("mention"));
  std::string text = "hi @carol-x!";
  Document document = parse(parser.get(), text);
  // The parser is gone and the source text overwritten: the login must stand on its own.
  parser.reset();
  text.assign(text.size(), '#');
  cmark_node *paragraph = cmark_node_first_child(document.get());
  // The paragraph's first child is the text "hi ", so the mention is the node after it.
  cmark_node *mention = cmark_node_next(cmark_node_first_child(paragraph));
  ASSERT_EQ(cmark_node_get_type(mention), CMARK_NODE_MENTION);
  EXPECT_STREQ(cmark_node_get_mention_login(mention), "carol-x");
  // Equal pointers show that the getter hands out the node's own string and not a new copy for
  // each call.
  EXPECT_EQ(cmark_node_get_mention_login(mention), cmark_node_get_mention_login(mention));
  EXPECT_STREQ(cmark_node_get_type_string(mention), "mention");
  // A node of another type and a null node both give null.
  EXPECT_EQ(cmark_node_get_mention_login(paragraph), nullptr);
  EXPECT_EQ(cmark_node_get_mention_login(nullptr), nullptr);
}

}  // namespace
