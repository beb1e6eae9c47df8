/*
 * The emoji table: every shortcode with its glyphs and the address of its
 * picture. The texts belong to the table and live as long as the program.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* The picture address of the shortcode; NULL for NULL or an unknown shortcode. */
const char *get_emoji_url(const char *shortcode);

/* The glyphs of the shortcode as UTF-8; NULL for NULL, an unknown shortcode or
 * a row that has only a picture. */
const char *get_emoji_glyphs(const char *shortcode);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <span>
#include <string_view>

namespace sorvane::extensions {

struct s_emoji {
  const char *glyphs;    // nullptr for a picture-only row
  const char *image_url;
};

struct EmojiRow {
  std::string_view shortcode;
  s_emoji emoji;
};

// Every row, in ascending byte order of shortcode.
std::span<const EmojiRow> emoji_rows();

// The row of the shortcode (exact, case-sensitive), or nullptr.
const s_emoji *find_emoji(std::string_view shortcode);

}  // namespace sorvane::extensions
#endif
