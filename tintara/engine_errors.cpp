/*
 * Picks the readable reason out of the engine's error text by searching for fixed markers and
 * cutting at the end of the line.
 */
#include "tintara/engine_errors.hpp"

namespace sorvane::tintara {

namespace {

std::string trim(const std::string &text) {
  const char *blanks = " \t\r\n";
  std::string::size_type first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string first_line_after(const std::string &err, const std::string &marker) {
  std::string::size_type at = err.find(marker);
  if (at == std::string::npos) return {};
  at += marker.size();
  // Without a line feed find gives npos, and npos - at is still at least the length left, so
  // substr stops at the end of the text.
  return trim(err.substr(at, err.find('\n', at) - at));
}

}  // namespace

bool is_lua_error(const std::string &err) {
  return err.find("terminate called after throwing an instance of 'Diluculum::") != std::string::npos;
}

std::string lua_error_text(const std::string &err) {
  if (is_lua_error(err)) return first_line_after(err, "what():");
  std::string line = first_line_after(err, "Lua error (");
  // From "Lua error ( bad ) in x.lang" the line is "bad ) in x.lang" and the cut leaves "bad".
  // Searching from the right keeps an earlier ") in " inside the message.
  std::string::size_type end = line.rfind(") in ");
  return trim(end == std::string::npos ? line : line.substr(0, end));
}

std::string regex_error_text(const std::string &err) {
  std::string text = first_line_after(err, "what():");
  if (text.empty()) text = first_line_after(err, "Regex error (");
  return text.empty() ? std::string("invalid regular expression") : text;
}

std::string engine_message(const std::string &err) {
  // Trimmed first, so that leading blank lines neither hide the prefix nor count as the first
  // line.
  std::string text = trim(err);
  const std::string prefix = "highlight: ";
  if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
  std::string::size_type end = text.find('\n');
  return trim(end == std::string::npos ? text : text.substr(0, end));
}

}  // namespace sorvane::tintara
