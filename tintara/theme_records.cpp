/*
 * Allocates theme records zeroed on the C heap and frees them together with what they own. Because
 * unset pointers are null and counts are 0, a record abandoned halfway through reading can be
 * released like a full one. Texts stored in a record must come from malloc or strdup, since free
 * releases them.
 */
#include "tintara/theme_records.hpp"

#include <cstdlib>

namespace sorvane::tintara {

HTheme *allocate_theme() { return static_cast<HTheme *>(std::calloc(1, sizeof(HTheme))); }

HThemeInfo *allocate_theme_info() { return static_cast<HThemeInfo *>(std::calloc(1, sizeof(HThemeInfo))); }

void release_theme_property(HThemeProperty *property) {
  if (property == nullptr) return;
  std::free(property->color);
  std::free(property);
}

void release_theme(HTheme *theme) {
  if (theme == nullptr) return;
  std::free(theme->name);
  std::free(theme->desc);
  std::free(theme->path);
  for (const auto &style : kThemeStyleFields) release_theme_property(theme->*style.field);
  if (theme->keywords != nullptr) {
    // Only the first `keywords_count` slots are visited, so the count must cover each filled slot.
    for (int32_t index = 0; index < theme->keywords_count; ++index) release_theme_property(theme->keywords[index]);
  }
  std::free(theme->keywords);
  std::free(theme);
}

void release_theme_info(HThemeInfo *info) {
  if (info == nullptr) return;
  std::free(info->name);
  std::free(info->desc);
  std::free(info->path);
  std::free(info);
}

// A null list is accepted only with a count of 0, as the entries are read without a test.
void release_theme_info_list(HThemeInfo **list, int count) {
  for (int index = 0; index < count; ++index) release_theme_info(list[index]);
  std::free(list);
}

}  // namespace sorvane::tintara
