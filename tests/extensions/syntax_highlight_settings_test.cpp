// The settings record of the highlighting extension: creation on first use,
// owned copies of texts, and values that stay from one render to the next.
#include "extensions/cmark_owners.hpp"
#include "extensions/syntax_highlight.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using Extension = sorvane::extensions::CmarkExtensionOwner;

// Sets and reads back the options stored in the extension's private record, without parsing or
// rendering anything. Most tests use an extension of their own, so their values vanish with it;
// the last one uses the registered instance that the whole process shares. Reading does not create
// the record, whereas the first write does.
TEST(SyntaxHighlightSettings, GettersOfAnExtensionWithoutRecordAnswerZero) {
  Extension bare(cmark_syntax_extension_new("bare"));
  cmark_syntax_extension *e = bare.get();
  EXPECT_EQ(cmark_syntax_extension_highlight_get_theme_name(e), nullptr);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_background_color(e), nullptr);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_font_family(e), nullptr);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_magic_file(e), nullptr);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_font_size(e), 0.0f);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_line_number(e), 0);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_tab_spaces(e), 0);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_wrap_limit(e), 0);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_guess_language(e), 0u);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_rendered_count(e), 0);
  // Ten getters have run by now, and none of them may have created the record.
  EXPECT_EQ(cmark_syntax_extension_get_private(e), nullptr);

  // The first write creates the record with a count of 0, so adding 2 gives 2.
  cmark_syntax_extension_highlight_increment_rendered_count(e, 2);
  EXPECT_NE(cmark_syntax_extension_get_private(e), nullptr);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_rendered_count(e), 2);
}

TEST(SyntaxHighlightSettings, SettersStoreValuesAndOwnedCopies) {
  Extension extension(create_syntaxhighlight_extension());
  cmark_syntax_extension *e = extension.get();
  std::string theme = "zenburn";
  cmark_syntax_extension_highlight_set_theme_name(e, theme.c_str());
  // The new text has the same length and would normally land in the same buffer, so a setter that
  // had kept the pointer would now answer "changed".
  theme = "changed";
  EXPECT_STREQ(cmark_syntax_extension_highlight_get_theme_name(e), "zenburn");

  // A getter's own text handed back to its setter.
  cmark_syntax_extension_highlight_set_theme_name(e, cmark_syntax_extension_highlight_get_theme_name(e));
  // Holds only if the setter copies the new text before it frees the old one, as both are the same
  // memory here.
  EXPECT_STREQ(cmark_syntax_extension_highlight_get_theme_name(e), "zenburn");

  cmark_syntax_extension_highlight_set_background_color(e, "#fff");
  // Null clears a stored text instead of being ignored.
  cmark_syntax_extension_highlight_set_background_color(e, nullptr);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_background_color(e), nullptr);

  cmark_syntax_extension_highlight_set_magic_file(e, "/x/magic.mgc");
  EXPECT_STREQ(cmark_syntax_extension_highlight_get_magic_file(e), "/x/magic.mgc");

  cmark_syntax_extension_highlight_set_line_number(e, 1);
  cmark_syntax_extension_highlight_set_tab_spaces(e, 4);
  cmark_syntax_extension_highlight_set_wrap_limit(e, 80);
  cmark_syntax_extension_highlight_set_guess_language(e, 2);
  cmark_syntax_extension_highlight_set_rendered_count(e, 5);
  // Adds to the stored count: 5 + 3 gives the 8 expected below.
  cmark_syntax_extension_highlight_increment_rendered_count(e, 3);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_line_number(e), 1);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_tab_spaces(e), 4);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_wrap_limit(e), 80);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_guess_language(e), 2u);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_rendered_count(e), 8);
}

TEST(SyntaxHighlightSettings, FontFamilyKeepsTheSizeWhenTheNewOneIsNegative) {
  Extension extension(create_syntaxhighlight_extension());
  cmark_syntax_extension *e = extension.get();
  cmark_syntax_extension_highlight_set_font_family(e, "Menlo", 12);
  // A negative size means "leave the size alone", so 12 survives the change of family.
  cmark_syntax_extension_highlight_set_font_family(e, "Courier", -1);
  EXPECT_STREQ(cmark_syntax_extension_highlight_get_font_family(e), "Courier");
  EXPECT_EQ(cmark_syntax_extension_highlight_get_font_size(e), 12.0f);
  // Zero is not negative and is therefore stored, replacing the 12.
  cmark_syntax_extension_highlight_set_font_family(e, "Courier", 0);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_font_size(e), 0.0f);
  // The rule for negative sizes belongs to the family setter; this one does no check.
  cmark_syntax_extension_highlight_set_font_size(e, -3);  // stored as given
  EXPECT_EQ(cmark_syntax_extension_highlight_get_font_size(e), -3.0f);
  // Clears the family even though a valid size comes with it.
  cmark_syntax_extension_highlight_set_font_family(e, nullptr, 10);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_font_family(e), nullptr);
}

TEST(SyntaxHighlightSettings, RegisteredRecordKeepsValuesBetweenRenders) {
  cmark_gfm_core_extensions_ensure_registered();
  cmark_syntax_extension *first = cmark_find_syntax_extension("syntaxhighlight");
  ASSERT_NE(first, nullptr);
  // Values other than the defaults, so that a record created anew would be noticed.
  cmark_syntax_extension_highlight_set_wrap_limit(first, 72);
  cmark_syntax_extension_highlight_set_magic_file(first, "/kept.mgc");

  // A second registration must change nothing: the same extension is found again with its record
  // intact. Callers register before each parse, so settings would otherwise be lost between
  // renders.
  cmark_gfm_core_extensions_ensure_registered();
  cmark_syntax_extension *again = cmark_find_syntax_extension("syntaxhighlight");
  EXPECT_EQ(again, first);
  EXPECT_EQ(cmark_syntax_extension_highlight_get_wrap_limit(again), 72);
  EXPECT_STREQ(cmark_syntax_extension_highlight_get_magic_file(again), "/kept.mgc");
}

}  // namespace
