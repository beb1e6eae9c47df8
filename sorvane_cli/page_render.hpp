// One file's page as the render loop makes it: the Markdown file that an
// argument stands for, and the complete page rendered from it.
#pragma once

#include "sorvane_cli/run_state.hpp"

#include <exception>
#include <filesystem>
#include <string>

namespace sorvane::cli {

// The argument itself, or the Markdown file inside a text bundle.
std::filesystem::path source_of(const std::filesystem::path &argument);

bool is_readable(const std::filesystem::path &source);

// The name of the argument's page in a destination folder: its last
// extension replaced by "html".
std::filesystem::path page_file_name(const std::filesystem::path &argument);

struct RenderedPage {
  enum class Outcome : unsigned char {
    page,        // `text` is the page
    failure,     // `text` describes why the render failed
    unreadable,  // the source could not be read when it was looked at
  };
  Outcome outcome = Outcome::page;
  std::filesystem::path source;
  std::string text;
  // What the render wrote to standard output and standard error, when it ran
  // where these were kept aside (both in `err` when they are one file).
  std::string out;
  std::string err;
};

// The text a failure is reported with.
std::string describe_failure(const std::exception &error);

// Renders the readable source of the argument into its complete page; a
// failure is described, never thrown.
RenderedPage render_page(const RunState &state, const std::filesystem::path &argument,
                         const std::filesystem::path &source);

}  // namespace sorvane::cli
