// The credits of the About window: who made the application, the libraries
// with the versions they report at run time, and thanks.
#pragma once

#include <functional>
#include <string>

namespace sorvane::preview {

// The engines' own texts; libtintara's and cmark-gfm's unless a test swaps them.
struct EngineTexts {
  // Heap texts the caller frees; none when the engine gives none.
  std::function<char *()> highlightVersion;
  std::function<char *()> highlightWebsite;
  std::function<const char *()> luaInfo;
  std::string cmarkVersionString;
  int cmarkVersion = 0;

  static EngineTexts running();
};

std::string aboutCredits(const std::string &foreground, const std::string &background, const EngineTexts &engines);

}  // namespace sorvane::preview
