/*
 * Checks the emoji table as a whole and through its lookup functions. The glyphs of a row are
 * decoded to code points, the picture address is rebuilt from these, and the result must equal the
 * stored address, so the two columns cannot drift apart. Further tests pin the row counts, the
 * sort order, the groups of aliases and the exact matching of shortcodes. A change to the table
 * that adds, removes or renames rows has to update these figures too.
 */
#include "extensions/emoji_image_server.h"
#include "extensions/emoji_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using sorvane::extensions::emoji_rows;
using sorvane::extensions::EmojiRow;

const std::string kServer = SORVANE_EMOJI_IMAGE_SERVER;

// Decodes UTF-8 by hand and expects well-formed input, as continuation bytes are not checked. For
// C2 AE the lead gives length 2 and the mask 0x7F >> 2 = 0x1F, which leaves 0x02; adding six bits
// from AE gives (0x02 << 6) | 0x2E = 0xAE.
std::u32string code_points_of(std::string_view utf8) {
  std::u32string result;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone tells the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      code_point = (code_point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    result.push_back(code_point);
    i += length;
  }
  return result;
}

// The picture of a glyph row is named after its code points, without the
// variation selector 16 and the zero-width joiner.
std::string picture_path(std::u32string_view code_points) {
  std::string path = "/images/icons/emoji/unicode/";
  bool first = true;
  for (char32_t code_point : code_points) {
    if (code_point == 0xFE0F || code_point == 0x200D) continue;
    char digits[16];
    // At least four digits, padded with zeros: U+00AE becomes 00ae, and hash becomes 0023-20e3.
    // The hyphen depends on a code point having been written already, not on its position, so a
    // skipped one leaves no stray hyphen.
    std::snprintf(digits, sizeof digits, "%s%04x", first ? "" : "-", static_cast<unsigned>(code_point));
    path += digits;
    first = false;
  }
  return path + ".png?v8";
}

TEST(EmojiTable, Figures) {
  const auto rows = emoji_rows();
  ASSERT_EQ(rows.size(), 1799u);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                             [](const EmojiRow &a, const EmojiRow &b) { return a.shortcode < b.shortcode; }));
  // Looking at neighbours finds every duplicate only because the rows are sorted, which the check
  // before this one establishes.
  EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end(),
                               [](const EmojiRow &a, const EmojiRow &b) { return a.shortcode == b.shortcode; }),
            rows.end());
  // The other 1799 - 1780 = 19 rows have a picture but no glyphs.
  const auto with_glyphs = std::count_if(rows.begin(), rows.end(), [](const EmojiRow &row) { return row.emoji.glyphs; });
  EXPECT_EQ(with_glyphs, 1780);
  EXPECT_EQ(rows.front().shortcode, "+1");
  EXPECT_EQ(rows.back().shortcode, "zzz");
}

TEST(EmojiTable, EveryAddressFollowsItsRule) {
  // Each row with glyphs is counted in exactly one of these, so the three totals add up to 1352 +
  // 220 + 208 = 1780, the number of rows with glyphs.
  int keeps_all = 0, loses_selector = 0, joined = 0;
  for (const EmojiRow &row : emoji_rows()) {
    const std::string url = row.emoji.image_url;
    ASSERT_TRUE(url.starts_with(kServer + "/images/icons/emoji/")) << row.shortcode;
    ASSERT_TRUE(url.ends_with(".png?v8")) << row.shortcode;
    ASSERT_TRUE(kServer.starts_with("https://"));
    // A row without glyphs has no code points to name its picture, so the file carries the
    // shortcode and lies outside the unicode folder.
    if (row.emoji.glyphs == nullptr) {
      EXPECT_EQ(url, kServer + "/images/icons/emoji/" + std::string(row.shortcode) + ".png?v8");
      continue;
    }
    const std::u32string code_points = code_points_of(row.emoji.glyphs);
    EXPECT_GE(code_points.size(), 1u);
    // Upper bounds on the longest sequence. The family of four, for comparison, has four people
    // and three joiners: 7 code points in 4 * 4 + 3 * 3 = 25 bytes.
    EXPECT_LE(code_points.size(), 8u) << row.shortcode;
    EXPECT_LE(std::string_view(row.emoji.glyphs).size(), 28u) << row.shortcode;
    EXPECT_EQ(url, kServer + picture_path(code_points)) << row.shortcode;
    // The joiner is tested first, so a row with both a joiner and a selector counts as joined.
    const bool has_joiner = code_points.find(U'\u200D') != std::u32string::npos;
    const bool has_selector = code_points.find(U'\uFE0F') != std::u32string::npos;
    (has_joiner ? joined : has_selector ? loses_selector : keeps_all)++;
  }
  EXPECT_EQ(keeps_all, 1352);
  EXPECT_EQ(loses_selector, 220);
  EXPECT_EQ(joined, 208);
}

TEST(EmojiTable, AliasGroupsShareGlyphsAndAddress) {
  // Each alias is compared with the first of its group by text, so the rows need not share
  // pointers. A new alias must be added here, or the duplicate search at the end of the test finds
  // it.
  const std::vector<std::vector<const char *>> groups = {
      {"+1", "thumbsup"}, {"-1", "thumbsdown"}, {"basketball_man", "bouncing_ball_man"},
      {"basketball_woman", "bouncing_ball_woman"}, {"bee", "honeybee"}, {"blond_haired_woman", "blonde_woman"},
      {"boat", "sailboat"}, {"book", "open_book"}, {"boom", "collision"}, {"car", "red_car"},
      {"cop", "police_officer"}, {"dancer", "woman_dancing"}, {"dolphin", "flipper"}, {"email", "envelope"},
      {"eu", "european_union"}, {"exclamation", "heavy_exclamation_mark"}, {"facepunch", "fist_oncoming", "punch"},
      {"feet", "paw_prints"}, {"fist", "fist_raised"}, {"fu", "middle_finger"}, {"gb", "uk"},
      {"hand", "raised_hand"}, {"hankey", "poop", "shit"}, {"hocho", "knife"},
      {"information_desk_person", "tipping_hand_person"}, {"izakaya_lantern", "lantern"},
      {"laughing", "satisfied"}, {"mandarin", "orange", "tangerine"}, {"mans_shoe", "shoe"}, {"memo", "pencil"},
      {"moon", "waxing_gibbous_moon"}, {"ng_man", "no_good_man"}, {"ng_woman", "no_good_woman"},
      {"phone", "telephone"}, {"pout", "rage"}, {"runner", "running"}, {"sassy_man", "tipping_hand_man"},
      {"sassy_woman", "tipping_hand_woman"}, {"shirt", "tshirt"},
  };
  ASSERT_EQ(groups.size(), 39u);
  std::vector<std::string> grouped;
  for (const auto &group : groups) {
    for (const char *alias : group) {
      ASSERT_NE(get_emoji_glyphs(alias), nullptr) << alias;
      EXPECT_STREQ(get_emoji_glyphs(alias), get_emoji_glyphs(group.front())) << alias;
      EXPECT_STREQ(get_emoji_url(alias), get_emoji_url(group.front())) << alias;
      grouped.emplace_back(alias);
    }
  }
  // 36 pairs and 3 groups of three give 72 + 9 = 81 aliases.
  EXPECT_EQ(grouped.size(), 81u);
  // No other two rows share their glyphs.
  std::vector<std::string> others;
  for (const EmojiRow &row : emoji_rows()) {
    if (row.emoji.glyphs != nullptr && std::find(grouped.begin(), grouped.end(), row.shortcode) == grouped.end()) {
      others.emplace_back(row.emoji.glyphs);
    }
  }
  // Sorting brings equal glyphs together, so one pass over neighbours is enough.
  std::sort(others.begin(), others.end());
  EXPECT_EQ(std::adjacent_find(others.begin(), others.end()), others.end());
}

// Null glyphs with a path stand for a picture-only row, and null in both for a shortcode that must
// not be found.
struct LookupCase {
  const char *shortcode;
  const char *glyphs;  // nullptr: none
  const char *path;    // nullptr: no row
};

TEST(EmojiTable, Lookups) {
  // Matching is exact: another case, surrounding colons, a trailing space or a mere prefix finds
  // nothing. The empty string sorts before the first row and "zzzz" after the last, which covers
  // both ends of the sorted table.
  const LookupCase cases[] = {
      {"smile", "\xF0\x9F\x98\x84", "/images/icons/emoji/unicode/1f604.png?v8"},
      {"registered", "\xC2\xAE\xEF\xB8\x8F", "/images/icons/emoji/unicode/00ae.png?v8"},
      {"hash", "#\xEF\xB8\x8F\xE2\x83\xA3", "/images/icons/emoji/unicode/0023-20e3.png?v8"},
      {"us", "\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8", "/images/icons/emoji/unicode/1f1fa-1f1f8.png?v8"},
      {"man_in_tuxedo", "\xF0\x9F\xA4\xB5", "/images/icons/emoji/unicode/1f935.png?v8"},
      {"bride_with_veil", "\xF0\x9F\x91\xB0", "/images/icons/emoji/unicode/1f470.png?v8"},
      {"family_man_woman_girl_boy", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6",
       "/images/icons/emoji/unicode/1f468-1f469-1f467-1f466.png?v8"},
      {"octocat", nullptr, "/images/icons/emoji/octocat.png?v8"},
      {"south_georgia_south_sandwich_islands", "\xF0\x9F\x87\xAC\xF0\x9F\x87\xB8",
       "/images/icons/emoji/unicode/1f1ec-1f1f8.png?v8"},
      {"Smile", nullptr, nullptr},
      {"SMILE", nullptr, nullptr},
      {"", nullptr, nullptr},
      {":smile:", nullptr, nullptr},
      {"smile ", nullptr, nullptr},
      {"smil", nullptr, nullptr},
      {"zzzz", nullptr, nullptr},
  };
  for (const LookupCase &lookup : cases) {
    const char *glyphs = get_emoji_glyphs(lookup.shortcode);
    const char *url = get_emoji_url(lookup.shortcode);
    // Null is turned into a text of its own, because a std::string must not be built from a null
    // pointer.
    EXPECT_EQ(glyphs ? std::string(glyphs) : "<null>", lookup.glyphs ? lookup.glyphs : "<null>") << lookup.shortcode;
    EXPECT_EQ(url ? std::string(url) : "<null>", lookup.path ? kServer + lookup.path : "<null>") << lookup.shortcode;
  }
  EXPECT_EQ(get_emoji_glyphs(nullptr), nullptr);
  EXPECT_EQ(get_emoji_url(nullptr), nullptr);
}

}  // namespace
