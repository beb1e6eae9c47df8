#include "rendering/yaml_header_cut.hpp"

#include <algorithm>
#include <cctype>

namespace sorvane::rendering::yaml {

namespace {

constexpr std::string_view kOpening = "---\n";

bool ends_with_rmd(std::string_view name) {
  constexpr std::string_view suffix = "rmd";
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(), [](char wanted, char given) {
    return wanted == std::tolower(static_cast<unsigned char>(given));
  });
}

}  // namespace

std::optional<HeaderCut> cut_yaml_header(std::string_view text) {
  if (!text.starts_with(kOpening)) {
    return std::nullopt;
  }
  // The line feed in front of the closing delimiter ends the header's last
  // line, so "---\n---\n" on its own holds no header.
  std::size_t from = kOpening.size();
  std::size_t dashes = text.find("\n---\n", from);
  std::size_t dots = text.find("\n...\n", from);
  std::size_t close = std::min(dashes, dots);
  if (close == std::string_view::npos) {
    return std::nullopt;
  }
  constexpr std::size_t delimiter_line = 5;
  return HeaderCut{text.substr(from, close + 1 - from), text.substr(close + delimiter_line)};
}

bool looks_for_yaml_header(std::string_view filename, bool yaml_extension, bool yaml_extension_all) {
  return yaml_extension && (yaml_extension_all || ends_with_rmd(filename));
}

}  // namespace sorvane::rendering::yaml
