#include "extensions/emoji_table.h"

#include "extensions/emoji_image_server.h"

#include <algorithm>

namespace sorvane::extensions {

namespace {

// Constant data: nothing is built when the program starts or torn down when
// it ends, and lookups need no lock.
constexpr EmojiRow kEmojiRows[] = {
#include "extensions/emoji_table_data.inc"
};

constexpr bool strictly_ascending() {
  // std::string_view compares as unsigned bytes, the order of the table.
  return std::adjacent_find(std::begin(kEmojiRows), std::end(kEmojiRows), [](const EmojiRow &a, const EmojiRow &b) {
           return a.shortcode >= b.shortcode;
         }) == std::end(kEmojiRows);
}
static_assert(strictly_ascending(), "the emoji rows must be sorted by shortcode without repeats");

}  // namespace

std::span<const EmojiRow> emoji_rows() { return kEmojiRows; }

const s_emoji *find_emoji(std::string_view shortcode) {
  const auto *row = std::lower_bound(std::begin(kEmojiRows), std::end(kEmojiRows), shortcode,
                                     [](const EmojiRow &entry, std::string_view key) { return entry.shortcode < key; });
  if (row == std::end(kEmojiRows) || row->shortcode != shortcode) {
    return nullptr;
  }
  return &row->emoji;
}

}  // namespace sorvane::extensions

extern "C" const char *get_emoji_url(const char *shortcode) {
  if (shortcode == nullptr) {
    return nullptr;
  }
  const sorvane::extensions::s_emoji *emoji = sorvane::extensions::find_emoji(shortcode);
  return emoji != nullptr ? emoji->image_url : nullptr;
}

extern "C" const char *get_emoji_glyphs(const char *shortcode) {
  if (shortcode == nullptr) {
    return nullptr;
  }
  const sorvane::extensions::s_emoji *emoji = sorvane::extensions::find_emoji(shortcode);
  return emoji != nullptr ? emoji->glyphs : nullptr;
}
