// The syntax-highlighting extension over the real engine, reading its data
// from a given folder, with the user's folders in a temporary home for as
// long as the object lives.
#pragma once

#include "extensions/syntax_highlight.h"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temporary_folder.hpp"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>

#include <string>

namespace sorvane::testing {

class RealHighlighting {
 public:
  explicit RealHighlighting(const std::string &data_folder) {
    cmark_gfm_core_extensions_ensure_registered();
    extension_ = cmark_find_syntax_extension("syntaxhighlight");
    if (extension_ == nullptr) return;
    cmark_syntax_highlight_init(data_folder.c_str());
    cmark_syntax_extension_highlight_set_theme_name(extension_, "edit-xcode");
    cmark_syntax_extension_highlight_set_font_family(extension_, "-", 0);
  }

  // The registered extension, or null when there is none.
  cmark_syntax_extension *extension() const { return extension_; }

 private:
  TemporaryFolder home_;
  // Declared after the home: the environment is restored before the home goes.
  ScopedEnvironment environment_{home_.user_environment()};
  cmark_syntax_extension *extension_ = nullptr;
};

}  // namespace sorvane::testing
