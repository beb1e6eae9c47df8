/*
 * Takes the program's name from a "#!" line and looks it up in the model's interpreter table,
 * trimming a version from the end of the name until a key fits or no digit is left there.
 */
#include "tintara/detector/interpreter.hpp"

namespace sorvane::tintara::detector {

std::string interpreter_of(std::string_view content) {
  if (!content.starts_with("#!")) return {};
  const std::string_view line = content.substr(0, content.find('\n')).substr(2);
  std::size_t position = 0;
  while (position < line.size()) {
    while (position < line.size() && (line[position] == ' ' || line[position] == '\t')) ++position;
    std::size_t end = position;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    std::string_view word = line.substr(position, end - position);
    position = end;
    if (word.empty()) break;
    word = word.substr(word.rfind('/') == std::string_view::npos ? 0 : word.rfind('/') + 1);
    // In "#!/usr/bin/env -S A=1 ruby" this passes over "env", "-S" and "A=1" in turn, and "ruby"
    // is returned.
    if (word == "env" || word.starts_with('-') || word.find('=') != std::string_view::npos) continue;
    return std::string(word);
  }
  return {};
}

std::vector<std::string> interpreter_languages(const Model &model, std::string_view content) {
  std::string program = interpreter_of(content);
  while (!program.empty()) {
    // The uncut name is tried first, so an exact key wins. "python3.11" is cut to "python3.1",
    // then to "python3" with the bare dot gone as well.
    if (const auto found = model.interpreters.find(program); found != model.interpreters.end()) return found->second;
    const auto cut = program.find_last_of(".0123456789");
    if (cut == std::string::npos || cut + 1 != program.size()) return {};
    program.pop_back();
    while (!program.empty() && program.back() == '.') program.pop_back();
  }
  return {};
}

}  // namespace sorvane::tintara::detector
