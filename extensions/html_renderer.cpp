/*
 * Walks a parsed document once and writes it as HTML into a single buffer. Nodes that hold task
 * items are gathered before the walk, because a list's opening tag is written before its items are
 * reached. Each iterator event then goes one of three ways: to alternative text while inside an
 * image, to the render hook of the node's extension, or to the built-in writer for the node's
 * type. Hooks and writers share one state with the buffer, the footnote counters and the marker of
 * the open image. The finished text is detached from the buffer and belongs to the caller.
 */
#include "extensions/html_renderer.h"

#include "extensions/block_walk.hpp"
#include "extensions/cmark_hooks.hpp"
#include "extensions/cmark_owners.hpp"
#include "extensions/dangerous_url.hpp"
#include "extensions/html_render_helpers.h"
#include "extensions/node_prefetch.hpp"

#include <cmark-gfm/houdini.h>
#include <cmark-gfm/node.h>
#include <cmark-gfm/syntax_extension.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

using sorvane::extensions::is_dangerous_url;

using Iterator = sorvane::extensions::CmarkIterOwner;

// Library getters may return null; reading that as empty text spares the writers a check of their
// own.
std::string_view text_of(const char *text) { return text ? std::string_view(text) : std::string_view(); }

bool belongs_to_tasklist(cmark_node *node) {
  cmark_syntax_extension *extension = cmark_node_get_syntax_extension(node);
  return extension != nullptr && extension->name != nullptr && std::strcmp(extension->name, "tasklist") == 0;
}

// Every node with a task item at or below it: a bullet list gets the task-list
// class when any node below it, at any depth, is a task item. Task items are
// list items, so only the blocks are visited, and each task item is walked up
// from, stopping at a node already found, so that thousands of nested lists
// cost one pass and not one pass per list.
std::unordered_set<const cmark_node *> nodes_holding_task_items(cmark_node *root) {
  std::unordered_set<const cmark_node *> holders;
  sorvane::extensions::for_each_block(root, [&holders](cmark_node *node) {
    if (!belongs_to_tasklist(node)) return;
    // The insertion both records the node and tests it: when it was already there, so are all its
    // ancestors, and the climb can stop.
    for (; node != nullptr && holders.insert(node).second; node = cmark_node_parent(node)) {
    }
  });
  return holders;
}

// Looks exactly two levels up, paragraph to item to list. A paragraph in a block quote inside a
// tight item has the item as its grandparent, so it keeps its <p> tags.
bool is_tight_paragraph(cmark_node *paragraph) {
  cmark_node *parent = cmark_node_parent(paragraph);
  cmark_node *grandparent = parent ? cmark_node_parent(parent) : nullptr;
  return grandparent != nullptr && cmark_node_get_type(grandparent) == CMARK_NODE_LIST &&
         cmark_node_get_list_tight(grandparent) != 0;
}

// Serves one render: the footnote counters are not reset afterwards. It owns the buffer and the
// list of filters, and state_ points into the object itself, which is why copying is ruled out.
class HtmlRenderer {
 public:
  HtmlRenderer(cmark_mem *mem, int options, cmark_llist *extensions) : mem_(mem), options_(options) {
    cmark_strbuf_init(mem_, &html_, 0);
    state_.html = &html_;
    // Only extensions with an HTML filter are collected. The new list has links of its own but
    // borrows the extensions, so the destructor frees the links alone.
    for (cmark_llist *item = extensions; item != nullptr; item = item->next) {
      auto *extension = static_cast<cmark_syntax_extension *>(item->data);
      if (extension->html_filter_func != nullptr) {
        state_.filter_extensions = cmark_llist_append(mem_, state_.filter_extensions, extension);
      }
    }
  }
  ~HtmlRenderer() {
    cmark_llist_free(mem_, state_.filter_extensions);
    cmark_strbuf_free(&html_);
  }
  HtmlRenderer(const HtmlRenderer &) = delete;
  HtmlRenderer &operator=(const HtmlRenderer &) = delete;

  char *render(cmark_node *root) {
    // Must precede the walk, as list() looks its node up in this set.
    task_item_holders_ = nodes_holding_task_items(root);
    Iterator iter(cmark_iter_new(root));
    cmark_event_type event;
    while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
      cmark_node *node = cmark_iter_get_node(iter.get());
      sorvane::extensions::prefetch_following_nodes(node);
      render_node(node, event);
    }
    // The first footnote definition opened the section and its list. No single definition knows
    // that it is the last, so both are closed here, and only if one was met.
    if (state_.footnote_ix > 0) {
      puts("</ol>\n</section>\n");
    }
    // Detaching hands over the memory and leaves the buffer empty, so the destructor's free does
    // not touch the returned text.
    return reinterpret_cast<char *>(cmark_strbuf_detach(&html_));
  }

 private:
  void render_node(cmark_node *node, cmark_event_type event) {
    // The image's own exit event ends plain mode before anything else is decided, so that this
    // event reaches image() and closes the tag. For ![a *b*](u) the steps write <img src="u"
    // alt=", then "a b", then " />.
    if (state_.plain == node) {
      state_.plain = nullptr;
    }
    if (state_.plain != nullptr) {
      render_plain(node);
      return;
    }
    cmark_syntax_extension *extension = cmark_node_get_syntax_extension(node);
    // A hook takes over the node completely: it gets both the enter and the exit event, and the
    // built-in writer for that type is skipped.
    if (extension != nullptr && extension->html_render_func != nullptr) {
      extension->html_render_func(extension, &state_, node, event, options_);
      return;
    }
    render_by_type(node, event == CMARK_EVENT_ENTER);
  }

  // Inside an image description only the text survives, as its alternative text.
  void render_plain(cmark_node *node) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
      case CMARK_NODE_HTML_INLINE:
        escape(cmark_node_get_literal(node));
        break;
      case CMARK_NODE_LINEBREAK:
      case CMARK_NODE_SOFTBREAK:
        puts(" ");
        break;
      default:
        break;
    }
  }

  // Writers that take no entering flag belong to leaf types, for which the iterator gives an enter
  // event only. The others are called twice and must keep their opening and closing tags in step.
  void render_by_type(cmark_node *node, bool entering) {
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_BLOCK_QUOTE: block_quote(node, entering); break;
      case CMARK_NODE_LIST: list(node, entering); break;
      case CMARK_NODE_ITEM: item(node, entering); break;
      case CMARK_NODE_HEADING: heading(node, entering); break;
      case CMARK_NODE_CODE_BLOCK: code_block(node); break;
      case CMARK_NODE_HTML_BLOCK: html_block(node); break;
      case CMARK_NODE_CUSTOM_BLOCK: custom_block(node, entering); break;
      case CMARK_NODE_THEMATIC_BREAK: thematic_break(node); break;
      case CMARK_NODE_PARAGRAPH: paragraph(node, entering); break;
      case CMARK_NODE_TEXT: escape(cmark_node_get_literal(node)); break;
      case CMARK_NODE_LINEBREAK: puts("<br />\n"); break;
      case CMARK_NODE_SOFTBREAK: soft_break(); break;
      case CMARK_NODE_CODE: inline_code(node); break;
      case CMARK_NODE_HTML_INLINE: html_inline(node); break;
      case CMARK_NODE_CUSTOM_INLINE: puts_text(entering ? cmark_node_get_on_enter(node) : cmark_node_get_on_exit(node)); break;
      case CMARK_NODE_STRONG: puts(entering ? "<strong>" : "</strong>"); break;
      case CMARK_NODE_EMPH: puts(entering ? "<em>" : "</em>"); break;
      case CMARK_NODE_LINK: link(node, entering); break;
      case CMARK_NODE_IMAGE: image(node, entering); break;
      case CMARK_NODE_FOOTNOTE_DEFINITION: footnote_definition(entering); break;
      case CMARK_NODE_FOOTNOTE_REFERENCE: footnote_reference(node, entering); break;
      default:
        // The document, and node types of extensions that render nothing themselves.
        break;
    }
  }

  void block_quote(cmark_node *node, bool entering) {
    cr();
    if (entering) {
      puts("<blockquote");
      sourcepos(node);
      puts(">\n");
    } else {
      puts("</blockquote>\n");
    }
  }

  void list(cmark_node *node, bool entering) {
    const bool bullet = cmark_node_get_list_type(node) == CMARK_BULLET_LIST;
    if (!entering) {
      puts(bullet ? "</ul>\n" : "</ol>\n");
      return;
    }
    cr();
    if (bullet) {
      puts("<ul");
      sourcepos(node);
      if (task_item_holders_.count(node) != 0) {
        puts(" class='contains-task-list'");
      }
    } else if (cmark_node_get_list_start(node) == 1) {
      puts("<ol");
      sourcepos(node);
    } else {
      char start[100];
      std::snprintf(start, sizeof start, "<ol start=\"%d\"", cmark_node_get_list_start(node));
      puts(start);
      sourcepos(node);
    }
    puts(">\n");
  }

  void item(cmark_node *node, bool entering) {
    if (entering) {
      cr();
      puts("<li");
      sourcepos(node);
      puts(">");
    } else {
      puts("</li>\n");
    }
  }

  void heading(cmark_node *node, bool entering) {
    // Heading levels run from 1 to 6, so one digit is enough: level 2 gives '2'.
    const char level = static_cast<char>('0' + cmark_node_get_heading_level(node));
    if (entering) {
      cr();
      puts("<h");
      putc(level);
      sourcepos(node);
      puts(">");
    } else {
      puts("</h");
      putc(level);
      puts(">\n");
    }
  }

  void code_block(cmark_node *node) {
    cr();
    const std::string_view info = text_of(cmark_node_get_fence_info(node));
    puts("<pre");
    sourcepos(node);
    if (info.empty()) {
      puts("><code>");
    } else {
      // The first word is the language and the rest is extra data. For "cpp title=x" the default
      // output is <pre><code class="language-cpp">; the full-info option adds data-meta="title=x",
      // and the GitHub option moves the language to <pre lang="cpp"><code>. With no blank, the
      // whole info text is the word.
      const std::size_t blank = info.find_first_of(" \t\n\r");
      const std::string_view word = info.substr(0, blank);
      const bool with_meta = blank != std::string_view::npos && (options_ & CMARK_OPT_FULL_INFO_STRING) != 0;
      puts((options_ & CMARK_OPT_GITHUB_PRE_LANG) != 0 ? " lang=\"" : "><code class=\"language-");
      escape(word);
      if (with_meta) {
        puts("\" data-meta=\"");
        escape(info.substr(blank + 1));
      }
      puts((options_ & CMARK_OPT_GITHUB_PRE_LANG) != 0 ? "\"><code>" : "\">");
    }
    escape(cmark_node_get_literal(node));
    puts("</code></pre>\n");
  }

  void html_block(cmark_node *node) {
    cr();
    const std::string_view literal = text_of(cmark_node_get_literal(node));
    // Raw HTML passes only with the unsafe option; otherwise a fixed comment takes its place. The
    // filters matter only once it may pass.
    if ((options_ & CMARK_OPT_UNSAFE) == 0) {
      puts("<!-- raw HTML omitted -->");
    } else if (state_.filter_extensions != nullptr) {
      filter_html_block(literal);
    } else {
      put(literal);
    }
    cr();
  }

  void custom_block(cmark_node *node, bool entering) {
    cr();
    puts_text(entering ? cmark_node_get_on_enter(node) : cmark_node_get_on_exit(node));
    cr();
  }

  void thematic_break(cmark_node *node) {
    cr();
    puts("<hr");
    sourcepos(node);
    puts(" />\n");
  }

  void paragraph(cmark_node *node, bool entering) {
    // Checked for both events, so a tight paragraph loses its opening and its closing tag together
    // and only its contents remain.
    if (is_tight_paragraph(node)) {
      return;
    }
    if (entering) {
      cr();
      puts("<p");
      sourcepos(node);
      puts(">");
      return;
    }
    cmark_node *parent = cmark_node_parent(node);
    // In a footnote whose last block is a paragraph, the back-reference goes inside that
    // paragraph, after the text. A footnote that ends with another block, such as a list, gets it
    // from footnote_definition.
    if (parent != nullptr && cmark_node_get_type(parent) == CMARK_NODE_FOOTNOTE_DEFINITION &&
        cmark_node_next(node) == nullptr) {
      puts(" ");
      put_footnote_backref();
    }
    puts("</p>\n");
  }

  void soft_break() {
    // The hard-break option wins when both options are set.
    if ((options_ & CMARK_OPT_HARDBREAKS) != 0) {
      puts("<br />\n");
    } else if ((options_ & CMARK_OPT_NOBREAKS) != 0) {
      puts(" ");
    } else {
      puts("\n");
    }
  }

  void inline_code(cmark_node *node) {
    puts("<code>");
    escape(cmark_node_get_literal(node));
    puts("</code>");
  }

  void html_inline(cmark_node *node) {
    const std::string_view literal = text_of(cmark_node_get_literal(node));
    if ((options_ & CMARK_OPT_UNSAFE) == 0) {
      // The node holds one piece of inline HTML, so a single check at its start is enough.
      // Replacing the first character disarms the tag: a rejected <title> comes out as &lt;title>.
      puts("<!-- raw HTML omitted -->");
    } else if (!literal.empty() && is_filtered(literal)) {
      puts("&lt;");
      put(literal.substr(1));
    } else {
      put(literal);
    }
  }

  void link(cmark_node *node, bool entering) {
    if (!entering) {
      puts("</a>");
      return;
    }
    puts("<a href=\"");
    url(cmark_node_get_url(node));
    const std::string_view title = text_of(cmark_node_get_title(node));
    if (!title.empty()) {
      // This piece closes the href value and opens the title value. The quote written last then
      // closes whichever of the two is open.
      puts("\" title=\"");
      escape(title);
    }
    puts("\">");
  }

  void image(cmark_node *node, bool entering) {
    if (entering) {
      puts("<img src=\"");
      url(cmark_node_get_url(node));
      puts("\" alt=\"");
      // From here on, descendants give only their text, which lands inside the open alt value. The
      // title has to wait for the exit event for the same reason.
      state_.plain = node;
      return;
    }
    const std::string_view title = text_of(cmark_node_get_title(node));
    if (!title.empty()) {
      puts("\" title=\"");
      escape(title);
    }
    puts("\" />");
  }

  void footnote_definition(bool entering) {
    if (entering) {
      // The counter is still 0 only at the first definition, which opens the section for them all.
      // Definitions are numbered in the order of the walk, and that number forms the id that
      // references link to.
      if (state_.footnote_ix == 0) {
        puts("<section class=\"footnotes\">\n<ol>\n");
      }
      ++state_.footnote_ix;
      puts("<li id=\"fn");
      put_number(state_.footnote_ix);
      puts("\">\n");
      return;
    }
    if (put_footnote_backref()) {
      puts("\n");
    }
    puts("</li>\n");
  }

  void footnote_reference(cmark_node *node, bool entering) {
    // The walk also reports an exit for this node; writing then would repeat the link.
    if (!entering) {
      return;
    }
    // The parser numbers references, but the literal is still document text: escape it.
    const std::string_view literal = text_of(cmark_node_get_literal(node));
    puts("<sup class=\"footnote-ref\"><a href=\"#fn");
    escape(literal);
    puts("\" id=\"fnref");
    escape(literal);
    puts("\">");
    escape(literal);
    puts("</a></sup>");
  }

  // Each footnote gets exactly one back-reference, written by whichever of its
  // last paragraph or its end comes first.
  bool put_footnote_backref() {
    // The written counter lags behind while the current footnote still lacks its link: with 2
    // begun and 1 written, the link is due. Once they are equal, a second call writes nothing and
    // returns false, so footnote_definition leaves out its line feed.
    if (state_.written_footnote_ix >= state_.footnote_ix) {
      return false;
    }
    state_.written_footnote_ix = state_.footnote_ix;
    puts("<a href=\"#fnref");
    put_number(state_.footnote_ix);
    puts("\" class=\"footnote-backref\">\xE2\x86\xA9</a>");
    return true;
  }

  bool is_filtered(std::string_view tag) {
    for (cmark_llist *item = state_.filter_extensions; item != nullptr; item = item->next) {
      auto *extension = static_cast<cmark_syntax_extension *>(item->data);
      // A filter returns 0 to reject a tag. One rejection settles it, and the remaining filters
      // are not asked.
      if (extension->html_filter_func(extension, reinterpret_cast<const unsigned char *>(tag.data()), tag.size()) == 0) {
        return true;
      }
    }
    return false;
  }

  // Each "<" of a raw HTML block is offered to the filters with the rest of the block.
  void filter_html_block(std::string_view block) {
    std::size_t start = 0;
    std::size_t open;
    // Text between the brackets is copied unchanged, and the search resumes one past each "<", so
    // it always advances. If only <title> is rejected, "<b><title>" becomes "<b>&lt;title>".
    while ((open = block.find('<', start)) != std::string_view::npos) {
      put(block.substr(start, open - start));
      puts(is_filtered(block.substr(open)) ? "&lt;" : "<");
      start = open + 1;
    }
    put(block.substr(start));
  }

  void url(const char *text) {
    const std::string_view value = text_of(text);
    // A refused URL writes nothing, so the attribute stays in place with an empty value and the
    // markup around it remains well formed.
    if ((options_ & CMARK_OPT_UNSAFE) == 0 && is_dangerous_url(value)) {
      return;
    }
    houdini_escape_href(&html_, reinterpret_cast<const uint8_t *>(value.data()), static_cast<bufsize_t>(value.size()));
  }

  void cr() { cmark_html_render_cr(&html_); }
  void sourcepos(cmark_node *node) { cmark_html_render_sourcepos(node, &html_, options_); }
  void puts(const char *text) { cmark_strbuf_puts(&html_, text); }
  void puts_text(const char *text) { put(text_of(text)); }
  void putc(char c) { cmark_strbuf_putc(&html_, c); }
  void put(std::string_view text) {
    cmark_strbuf_put(&html_, reinterpret_cast<const unsigned char *>(text.data()), static_cast<bufsize_t>(text.size()));
  }
  void escape(std::string_view text) { sorvane_html_escape(&html_, text.data(), static_cast<bufsize_t>(text.size())); }
  void escape(const char *text) { escape(text_of(text)); }
  void put_number(unsigned int number) {
    // The largest 32-bit value has 10 digits, so 16 bytes hold it with its terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", number);
    puts(digits);
  }

  cmark_mem *mem_;
  int options_;
  cmark_strbuf html_;
  std::unordered_set<const cmark_node *> task_item_holders_;
  // The braces zero the state before the constructor body runs: no open image, no footnotes, and a
  // null filter list for the first append to start from.
  cmark_html_renderer state_{};
};

}  // namespace

// Called for cmark-gfm's own renderer, from C as well: a render that throws
// gives no HTML, as the library's renderer does when it fails.
extern "C" char *sorvane_render_html_with_mem(cmark_node *root, int options, cmark_llist *extensions, cmark_mem *mem) {
  return sorvane::platform::at_c_boundary(sorvane::extensions::hook_log(), "The HTML rendering", nullptr, [&] {
    // Built inside the guarded call, so that an exception destroys the renderer, and with it the
    // partial output, before the boundary turns it into a null result.
    HtmlRenderer renderer(mem, options, extensions);
    return renderer.render(root);
  });
}

extern "C" char *sorvane_render_html(cmark_node *root, int options, cmark_llist *extensions) {
  // The tree's own allocator, the one the parser gave it (the library keeps its accessor private).
  return sorvane_render_html_with_mem(root, options, extensions, root->content.mem);
}
