/*
 * Escapes a field so that it can stand in a tab-separated line, and splits such a line back into
 * its fields, undoing the escapes in the same pass.
 */
#include "tintara/detector/model_format.hpp"

namespace sorvane::tintara::detector {

std::string escape_field(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::vector<std::string> split_record(std::string_view line) {
  std::vector<std::string> fields(1);
  for (std::size_t index = 0; index < line.size(); ++index) {
    const char c = line[index];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && index + 1 < line.size()) {
      // Taking the escaped character here keeps it from being read as a separator or as a new
      // escape. A lone backslash at the line's end stays as it is.
      const char next = line[++index];
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace sorvane::tintara::detector
