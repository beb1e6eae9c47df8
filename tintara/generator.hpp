// The generator: libtintara's own record of every engine setting. Each
// formatting or style call turns it into options of one engine run.
#pragma once

#include "tintara/engine.hpp"
#include "tintara/engine_theme.hpp"

#include <memory>
#include <string>
#include <vector>

namespace sorvane::tintara {

enum class WrapMode { none, simple };

struct Generator {
  // Output form (a formatting call sets the fragment form, the title and the encoding)
  bool include_style = true;
  bool inline_css = false;
  bool omit_version_comment = true;
  bool attach_anchors = false;
  bool ordered_list = false;
  bool validate_input = false;
  bool keep_injections = false;
  std::string anchor_prefix = "l";
  std::string class_name = "hl";

  // Line numbers
  bool line_numbers = false;
  int line_number_start = 1;
  int line_number_width = 5;
  bool zeroes = false;
  bool number_wrapped_lines = true;

  // Pre-formatting
  WrapMode wrap_mode = WrapMode::none;
  int wrap_width = 0;   // the code's own width, without the line numbers
  int tab_spaces = 0;

  // Font
  std::string base_font;
  std::string base_font_size = "10";

  // Theme: the path as it was handed over (also when it failed to load), and
  // the theme the engine is given once it loaded.
  std::string theme_name;
  std::shared_ptr<const EngineTheme> theme;

  // The options of a formatting call's run: output form, line numbers,
  // wrapping, font, theme; without the language definition.
  std::vector<std::string> formatting_options(bool fragment_form) const;
  // Options of a style-sheet run (the engine prints no style sheet when asked
  // to include it in a document).
  std::vector<std::string> style_sheet_options() const;
};

// The process-wide generator; empty until highlight_init_generator.
std::unique_ptr<Generator> &generator();

// The generator, made by highlight_init_generator when there is none; NULL
// when that failed.
Generator *generator_on_demand();

}  // namespace sorvane::tintara
