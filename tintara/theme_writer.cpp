// highlight_save_theme: an HTheme record as a theme file, byte for byte in the
// layout that the engine and the theme reader both load.
#include "tintara/entries.hpp"
#include "tintara/theme_records.hpp"
#include "tintara/theme_text.hpp"
#include "tintara/themes.h"

#include <cstdio>
#include <memory>
#include <string>

namespace sorvane::tintara {
namespace {

// The contents of a Lua double-quoted string that reads back as exactly
// `text`. Other control bytes take three decimal digits so that a digit
// written right after one cannot join its escape.
void append_lua_string_contents(std::string &out, const char *text) {
  for (const char *cursor = text; *cursor != '\0'; ++cursor) {
    const auto byte = static_cast<unsigned char>(*cursor);
    switch (byte) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(byte));
          out += escape;
        } else {
          out += static_cast<char>(byte);
        }
    }
  }
}

void append_flag(std::string &out, bool &first, const char *key, int32_t value) {
  if (value < 0) return;
  if (!first) out += ", ";
  first = false;
  out += key;
  out += value == 0 ? "false" : "true";
}

void append_style_items(std::string &out, const HThemeProperty &property) {
  bool first = true;
  if (property.color != nullptr) {
    out += "Colour=\"";
    append_lua_string_contents(out, property.color);
    out += '"';
    first = false;
  }
  append_flag(out, first, "Bold=", property.bold);
  append_flag(out, first, "Italic=", property.italic);
  append_flag(out, first, "Underline=", property.underline);
}

// One style: with a key the whole line "Key\t=\t{ ... }\n"; without one the
// keyword form "\t{ ... }" that the caller ends. Returns whether it wrote.
bool save_theme_property(std::string &out, const char *key, const HThemeProperty *property) {
  if (property == nullptr) return false;
  if (key != nullptr) {
    out += key;
    out += "\t=\t";
  } else {
    out += '\t';
  }
  out += "{ ";
  append_style_items(out, *property);
  out += " }";
  if (key != nullptr) out += '\n';
  return true;
}

const char *category_word(int32_t appearance) {
  if (appearance == 1) return "\"light\"";
  if (appearance >= 2) return "\"dark\"";
  return "";
}

}  // namespace

std::string theme_file_text(const HTheme &theme, ThemeText form) {
  const bool as_read = form == ThemeText::as_read;
  std::string out;
  // A record without a description still makes a file that reads back; the
  // engine refuses a theme without one, and keeps doing so.
  if (theme.desc != nullptr || !as_read) {
    out += "Description\t=\t\"";
    append_lua_string_contents(out, theme.desc != nullptr ? theme.desc : "");
    out += "\"\n";
  }
  out += "Categories\t=\t{";
  out += category_word(theme.appearance);
  out += "}\n\n";
  for (const auto &style : kThemeStyleFields) save_theme_property(out, style.key, theme.*style.field);
  out += "\n";
  if (as_read && theme.keywords == nullptr) return out;
  out += "Keywords = {\n";
  if (theme.keywords != nullptr) {
    for (int32_t index = 0; index < theme.keywords_count; ++index) {
      if (!save_theme_property(out, nullptr, theme.keywords[index])) continue;
      if (index + 1 < theme.keywords_count) out += ',';
      out += '\n';
    }
  }
  out += "}\n\n";
  return out;
}

}  // namespace sorvane::tintara

int sorvane::tintara::entries::highlight_save_theme(const char *path, const HTheme *theme) {
  if (path == nullptr || theme == nullptr) return 1;
  const std::string text = sorvane::tintara::theme_file_text(*theme, sorvane::tintara::ThemeText::complete);
  std::FILE *file = std::fopen(path, "wb");
  if (file == nullptr) return 1;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  // A full disk shows up only here: a file that did not reach the disk is a failure.
  const bool closed = std::fclose(file) == 0;
  return written && closed ? 0 : 1;
}
