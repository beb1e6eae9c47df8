/*
 * Builds theme records by hand, saves them with highlight_save_theme and checks either the exact
 * bytes of the file or the record read back from it. OwnedTheme holds a record under construction,
 * with styles that come from style(), and ReadBack holds one that the library read; both give
 * theirs up through the library's release function. Each test writes into a ScratchFolder of its
 * own, so no file passes from one test to another.
 */
#include "tintara/themes.h"

#include "themes_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace sorvane::tintara::testing;

namespace {

// Uses calloc and strdup, not new, because the library's C release function takes the record down.
// For the three attributes -1 leaves the attribute out of the file, while 0 and 1 write false and
// true.
HThemeProperty *style(const char *colour, int bold, int italic, int underline) {
  auto *property = static_cast<HThemeProperty *>(std::calloc(1, sizeof(HThemeProperty)));
  property->color = colour != nullptr ? ::strdup(colour) : nullptr;
  property->bold = bold;
  property->italic = italic;
  property->underline = underline;
  return property;
}

// A record built by hand and released with the library's own release function.
struct OwnedTheme {
  OwnedTheme() {
    // This lookup is meant to fail: a theme that is not found still hands over the release
    // function, which is all that is wanted here.
    highlight_get_theme2("/no/such/theme/file", &status, &release);
    // Zeroed memory makes every style null and every count 0, so a test sets only the fields it is
    // about.
    theme = static_cast<HTheme *>(std::calloc(1, sizeof(HTheme)));
  }
  ~OwnedTheme() { release(theme); }
  // Takes over the styles, which the record's release then covers, so a style must not go into two
  // records. Null entries count: the list in the first test gives a count of 3.
  void keywords(std::vector<HThemeProperty *> entries) {
    theme->keywords_count = static_cast<int32_t>(entries.size());
    // The extra slot stays null after the last entry and is not part of the count. It also keeps
    // the size above zero for an empty list.
    theme->keywords = static_cast<HThemeProperty **>(std::calloc(entries.size() + 1, sizeof(HThemeProperty *)));
    for (std::size_t index = 0; index < entries.size(); ++index) theme->keywords[index] = entries[index];
  }
  HTheme *theme = nullptr;
  int status = 0;
  HThemeReleaseFunc release = nullptr;
};

struct ReadBack {
  explicit ReadBack(const std::string &path) { theme = highlight_get_theme2(path.c_str(), &status, &release); }
  ~ReadBack() { release(theme); }
  HTheme *theme = nullptr;
  int status = -1;
  HThemeReleaseFunc release = nullptr;
};

}  // namespace

TEST(ThemesWriting, SmallThemeHasTheExactBytes) {
  ScratchFolder scratch;
  OwnedTheme owned;
  owned.theme->desc = ::strdup("Small");
  owned.theme->appearance = 2;
  owned.theme->default_style = style("#000000", -1, -1, -1);
  owned.theme->canvas = style("#ffffff", 1, 0, -1);
  owned.theme->operator_style = style(nullptr, 1, 0, 1);
  // A style with nothing set is still written, as empty braces; a null style has no line at all.
  owned.theme->interpolation = style(nullptr, -1, -1, -1);
  // The null in the middle is passed over without an empty line or a second comma, so three
  // entries give two lines.
  owned.keywords({style("#aa0000", 1, -1, -1), nullptr, style("#00aa00", -1, -1, 0)});
  ASSERT_EQ(highlight_save_theme(scratch.file("small.theme").c_str(), owned.theme), 0);
  EXPECT_EQ(read_file(scratch.file("small.theme")),
            "Description\t=\t\"Small\"\n"
            "Categories\t=\t{\"dark\"}\n\n"
            "Default\t=\t{ Colour=\"#000000\" }\n"
            "Canvas\t=\t{ Colour=\"#ffffff\", Bold=true, Italic=false }\n"
            "Operator\t=\t{ Bold=true, Italic=false, Underline=true }\n"
            "Interpolation\t=\t{  }\n"
            "\n"
            "Keywords = {\n"
            "\t{ Colour=\"#aa0000\", Bold=true },\n"
            "\t{ Colour=\"#00aa00\", Underline=false }\n"
            "}\n\n");
}

TEST(ThemesWriting, EmptyThemeAndEveryAppearance) {
  ScratchFolder scratch;
  const std::string path = scratch.file("empty.theme");
  const struct {
    int32_t appearance;
    // Zero and below give no category, 1 gives light and anything higher that is tried gives dark,
    // so 9 is written like 2.
    const char *braces;
  } cases[] = {{0, "{}"}, {-3, "{}"}, {1, "{\"light\"}"}, {2, "{\"dark\"}"}, {9, "{\"dark\"}"}};
  for (const auto &row : cases) {
    OwnedTheme owned;
    owned.theme->desc = ::strdup("");
    owned.theme->appearance = row.appearance;
    ASSERT_EQ(highlight_save_theme(path.c_str(), owned.theme), 0);
    EXPECT_EQ(read_file(path), std::string("Description\t=\t\"\"\nCategories\t=\t") + row.braces +
                                   "\n\n\nKeywords = {\n}\n\n")
        << row.appearance;
  }
}

TEST(ThemesWriting, WriteAndReadBackGiveTheSameTheme) {
  ScratchFolder scratch;
  const std::string path = scratch.file("round trip.theme");
  OwnedTheme owned;
  // Quotes, backslashes, line breaks and control bytes followed by digits.
  const std::string description = "say \"hi\" \\ tab\there\nnext\r\x01" "7 bell\x07" "12 del\x7f";
  owned.theme->desc = ::strdup(description.c_str());
  // Written as dark, since it is above 1, and so read back below as 2, not 7.
  owned.theme->appearance = 7;
  // The literal is split because a hex escape in C++ takes every hex digit that follows. Lua has a
  // similar trap: its decimal escapes take up to three digits, so byte 1 before a 7, written as
  // \17, would read back as byte 17.
  owned.theme->string = style("#a68500\x02" "3", 0, 1, -1);
  owned.theme->line_num = style(nullptr, -1, -1, 1);
  owned.keywords({style("#111", 1, -1, -1), style("#2", -1, 0, -1), nullptr});
  ASSERT_EQ(highlight_save_theme(path.c_str(), owned.theme), 0);
  ReadBack back(path);
  ASSERT_EQ(back.status, 0) << read_file(path);
  // desc is compared with a std::string, so the texts are compared and not the pointers.
  EXPECT_EQ(back.theme->desc, description);
  EXPECT_STREQ(back.theme->name, "round trip");
  EXPECT_EQ(back.theme->appearance, 2);
  ASSERT_NE(back.theme->string, nullptr);
  EXPECT_EQ(back.theme->string->color, nullptr) << "a colour text that is no colour reads back as none";
  EXPECT_EQ(back.theme->string->bold, 0);
  EXPECT_EQ(back.theme->string->italic, 1);
  EXPECT_EQ(back.theme->string->underline, -1);
  EXPECT_EQ(back.theme->line_num->color, nullptr);
  EXPECT_EQ(back.theme->line_num->underline, 1);
  EXPECT_EQ(back.theme->canvas, nullptr);
  ASSERT_EQ(back.theme->keywords_count, 2) << "the NULL last entry leaves a comma that Lua accepts";
  EXPECT_STREQ(back.theme->keywords[0]->color, "#111");
  EXPECT_EQ(back.theme->keywords[1]->color, nullptr);
  EXPECT_EQ(back.theme->keywords[1]->italic, 0);
}

// A null description is written as an empty one, so it comes back as "" and not as null.
TEST(ThemesWriting, RecordWithoutDescriptionStillWritesAReadableFile) {
  ScratchFolder scratch;
  OwnedTheme owned;
  owned.theme->appearance = 1;
  ASSERT_EQ(highlight_save_theme(scratch.file("x.theme").c_str(), owned.theme), 0);
  ReadBack back(scratch.file("x.theme"));
  ASSERT_EQ(back.status, 0);
  EXPECT_STREQ(back.theme->desc, "");
  EXPECT_EQ(back.theme->appearance, 1);
}

TEST(ThemesWriting, SecondWriteReplacesTheFirst) {
  ScratchFolder scratch;
  const std::string path = scratch.file("twice.theme");
  OwnedTheme first;
  // The longer text goes first: if the second write did not cut the file down, the tail of this
  // one would show after it.
  first.theme->desc = ::strdup("a long first description that is longer than the second one");
  first.theme->canvas = style("#111111", -1, -1, -1);
  OwnedTheme second;
  second.theme->desc = ::strdup("second");
  ASSERT_EQ(highlight_save_theme(path.c_str(), first.theme), 0);
  ASSERT_EQ(highlight_save_theme(path.c_str(), second.theme), 0);
  EXPECT_EQ(read_file(path), "Description\t=\t\"second\"\nCategories\t=\t{}\n\n\nKeywords = {\n}\n\n");
}

TEST(ThemesWriting, UnwritablePlacesGiveOne) {
  ScratchFolder scratch;
  OwnedTheme owned;
  owned.theme->desc = ::strdup("x");
  // Folders on the way to the file are not made, so a missing one is a failure.
  EXPECT_EQ(highlight_save_theme(scratch.file("missing/folder/x.theme").c_str(), owned.theme), 1);
  // Here the path is the scratch folder itself, which cannot be opened for writing as a file.
  EXPECT_EQ(highlight_save_theme(scratch.path().c_str(), owned.theme), 1);
  // A full device: the bytes never reach it, so the write is not a success.
  EXPECT_EQ(highlight_save_theme("/dev/full", owned.theme), 1);
}
