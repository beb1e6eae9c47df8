// Finding the YAML header at the top of an R Markdown text.
#pragma once

#include <optional>
#include <string_view>

namespace sorvane::rendering::yaml {

struct HeaderCut {
  // The lines between the delimiters, ending with the line feed of the last.
  std::string_view header;
  // Everything after the closing delimiter line.
  std::string_view rest;
};

// A header opens with a first line of exactly "---" and closes at the first
// later line of "---" or "..."; both delimiter lines end in a line feed.
std::optional<HeaderCut> cut_yaml_header(std::string_view text);

// Whether the header is looked for in a file of this name.
bool looks_for_yaml_header(std::string_view filename, bool yaml_extension, bool yaml_extension_all);

}  // namespace sorvane::rendering::yaml
