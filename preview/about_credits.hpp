// The credits of the About window: who made the application, the libraries
// with the versions they report at run time, and thanks.
#pragma once

#include <functional>
#include <string>

namespace sorvane::preview {

// The engines' own texts; libtintara's and cmark-gfm's unless a test swaps them.
struct EngineTexts {
  // Heap texts the caller frees; none when the engine gives none.
  std::function<char *()> highlight_version;
  std::function<char *()> highlight_website;
  std::function<const char *()> lua_info;
  std::string cmark_version_string;
  int cmark_version = 0;

  static EngineTexts running();
};

std::string about_credits(const std::string &foreground, const std::string &background, const EngineTexts &engines);

}  // namespace sorvane::preview
