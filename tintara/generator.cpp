/*
 * Turns one settings record into command-line options for an engine run, and holds the single
 * process-wide record. formatting_options and style_sheet_options read the record as it stands
 * when they are called. fragment_settings builds its comparison text from the formatting options,
 * so a setting that alters a fragment has to appear in that list.
 */
#include "tintara/generator.hpp"

#include "tintara/tintara.h"

namespace sorvane::tintara {

namespace {

std::string option(const char *name, const std::string &value) { return std::string("--") + name + "=" + value; }

}  // namespace

// The holder is allocated once and not deleted, so no destructor at process exit takes it from
// late callers.
std::unique_ptr<Generator> &generator() {
  static std::unique_ptr<Generator> *instance = new std::unique_ptr<Generator>;
  return *instance;
}

// The pointer is borrowed: a later release or init call destroys the generator behind it.
Generator *generator_on_demand() {
  if (!generator() && highlight_init_generator() != 0) return nullptr;
  return generator().get();
}

std::vector<std::string> Generator::formatting_options(bool fragment_form) const {
  std::vector<std::string> out{"--out-format=html", option("class-name", class_name),
                               option("anchor-prefix", anchor_prefix), "--encoding=UTF-8"};
  auto flag = [&out](bool on, const char *name) {
    if (on) out.push_back(std::string("--") + name);
  };
  flag(fragment_form, "fragment");
  flag(include_style, "include-style");
  flag(inline_css, "inline-css");
  flag(omit_version_comment, "no-version-info");
  flag(attach_anchors, "anchors");
  flag(ordered_list, "ordered-list");
  flag(validate_input, "validate-input");
  flag(keep_injections, "keep-injections");
  out.push_back("--doc-title=filename");
  if (line_numbers) {
    out.push_back("--line-numbers");
    out.push_back(option("line-number-start", std::to_string(line_number_start)));
    out.push_back(option("line-number-length", std::to_string(line_number_width)));
    flag(zeroes, "zeroes");
    flag(!number_wrapped_lines, "wrap-no-numbers");
  }
  // A width of 0 or below wraps nothing. The engine takes the line-number width
  // off the line length itself, so it gets the code's width plus that width.
  if (wrap_mode == WrapMode::simple && wrap_width > 0) {
    out.push_back("--wrap-simple");
    // A code width of 75 with numbers 5 wide gives 80; without line numbers it stays 75.
    out.push_back(option("line-length", std::to_string(wrap_width + (line_numbers ? line_number_width : 0))));
  }
  if (tab_spaces > 0) out.push_back(option("replace-tabs", std::to_string(tab_spaces)));
  if (!base_font.empty()) out.push_back(option("font", base_font));
  if (!base_font_size.empty()) out.push_back(option("font-size", base_font_size));
  // fragment_settings finds the theme by comparing with this exact spelling; with another one the
  // path would count instead of the theme's text.
  if (theme) out.push_back(option("config-file", theme->file()));
  return out;
}

// Class name, font and theme are spelled as in formatting_options; keep the two in step, or style
// sheet and documents disagree.
std::vector<std::string> Generator::style_sheet_options() const {
  std::vector<std::string> out{"--print-style", "--stdout", "--out-format=html", option("class-name", class_name)};
  if (inline_css) out.push_back("--inline-css");
  if (omit_version_comment) out.push_back("--no-version-info");
  if (!base_font.empty()) out.push_back(option("font", base_font));
  if (!base_font_size.empty()) out.push_back(option("font-size", base_font_size));
  if (theme) out.push_back(option("config-file", theme->file()));
  return out;
}

}  // namespace sorvane::tintara
