/*
 * Checks which extensions the library's registry holds after
 * cmark_gfm_core_extensions_ensure_registered, in which order, and that lookup by name is exact.
 * The registry is shared by the whole process, so each test makes the registration call itself and
 * does not depend on another having run first.
 */
#include "tests/extensions/renderer_support.hpp"

#include <cmark-gfm/registry.h>
#include <cmark-gfm/syntax_extension.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every extension of the system, in registration order.
const std::vector<std::string> kFullOrder = {"table",       "strikethrough",   "autolink", "tagfilter", "tasklist",
                                             "mention",     "inlineimage",     "syntaxhighlight", "emoji", "heads"};

std::vector<std::string> registered_names() {
  cmark_mem *mem = cmark_get_default_mem_allocator();
  cmark_llist *list = cmark_list_syntax_extensions(mem);
  std::vector<std::string> names;
  for (cmark_llist *item = list; item != nullptr; item = item->next) {
    names.emplace_back(static_cast<cmark_syntax_extension *>(item->data)->name);
  }
  // Frees only the list's own nodes; the extensions belong to the registry, and their names have
  // been copied by now.
  cmark_llist_free(mem, list);
  return names;
}

// Tests for a subsequence: gaps are allowed, so "table", "tasklist" passes and "tasklist", "table"
// does not.
bool is_in_order_of(const std::vector<std::string> &names, const std::vector<std::string> &order) {
  auto position = order.begin();
  for (const std::string &name : names) {
    position = std::find(position, order.end(), name);
    if (position == order.end()) {
      return false;
    }
    // Stepping past the match makes a repeated name fail, because the search never looks back.
    ++position;
  }
  return true;
}

TEST(Registration, RegistersOnceInTableOrder) {
  cmark_gfm_core_extensions_ensure_registered();
  const std::vector<std::string> first = registered_names();
  cmark_gfm_core_extensions_ensure_registered();
  cmark_gfm_core_extensions_ensure_registered();
  EXPECT_EQ(registered_names(), first);

  EXPECT_TRUE(is_in_order_of(first, kFullOrder)) << ::testing::PrintToString(first);
  // Only these six must be present; the other names in kFullOrder may be absent but not out of
  // place.
  for (const char *required : {"table", "strikethrough", "autolink", "tagfilter", "tasklist", "syntaxhighlight"}) {
    EXPECT_THAT(first, ::testing::Contains(required));
  }
}

// Lookup allows for no difference in case or hyphens, and an empty name finds nothing.
TEST(Registration, NamesMatchExactly) {
  cmark_gfm_core_extensions_ensure_registered();
  for (const char *name : {"checkbox", "Table", "syntax-highlight", "SyntaxHighlight", ""}) {
    EXPECT_EQ(cmark_find_syntax_extension(name), nullptr) << name;
  }
  cmark_syntax_extension *table = cmark_find_syntax_extension("table");
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(table->name, "table");
}

}  // namespace
