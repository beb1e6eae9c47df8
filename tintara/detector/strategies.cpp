// The detector's own strategies, in their order.
#include "tintara/detector/classifier.hpp"
#include "tintara/detector/detector.hpp"
#include "tintara/detector/interpreter.hpp"
#include "tintara/detector/ruby_pattern.hpp"

#include <algorithm>
#include <memory>

namespace sorvane::tintara::detector {
namespace {

using Languages = std::vector<std::string>;

// Earlier candidates narrow what a name-based strategy may answer.
Languages narrowed(const Languages &candidates, const Languages &languages) {
  // Empty candidates mean nothing has been narrowed yet, so the languages pass through whole.
  // Otherwise the result follows the order of the candidates: {C, C++} with {C++, Objective-C, C}
  // gives {C, C++}. Without an overlap it is empty.
  if (candidates.empty()) return languages;
  Languages kept;
  for (const auto &candidate : candidates) {
    if (std::find(languages.begin(), languages.end(), candidate) != languages.end()) kept.push_back(candidate);
  }
  return kept;
}

// An unknown key gives an empty list, which the callers read as no answer.
Languages lookup(const std::unordered_map<std::string, Languages> &table, const std::string &key) {
  const auto found = table.find(key);
  return found != table.end() ? found->second : Languages{};
}

// Without a slash rfind() gives npos, and npos + 1 wraps to 0, so the whole name is kept.
std::string base_name(const std::string &file_name) { return file_name.substr(file_name.rfind('/') + 1); }

// Only ASCII letters change, whatever the locale, so the bytes of UTF-8 names stay as they are.
std::string lower(std::string text) {
  for (auto &c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The first and the last five lines, where editors look for mode lines.
std::string mode_line_region(std::string_view content) {
  std::size_t head_end = 0;
  for (int line = 0; line < 5 && head_end != std::string_view::npos; ++line) {
    // Each round starts just past the newline found before. The test of line matters for text that
    // begins with a newline: head_end is still 0 after the first round, and the second must start
    // at 1 or it would find the same newline again.
    head_end = content.find('\n', head_end == 0 && line == 0 ? 0 : head_end + 1);
  }
  // With fewer than five newlines the whole text is the region.
  if (head_end == std::string_view::npos) return std::string(content);
  std::size_t tail_start = content.size();
  for (int line = 0; line < 6 && tail_start > head_end; ++line) {
    const auto previous = content.rfind('\n', tail_start - 1);
    // The tail has met the head: starting it exactly there joins both into the whole text, with no
    // line doubled or lost.
    if (previous == std::string_view::npos || previous <= head_end) {
      tail_start = head_end;
      break;
    }
    tail_start = previous;
  }
  // The head ends before its newline and the tail begins with one, so the lines at the seam stay
  // apart.
  return std::string(content.substr(0, head_end)) + std::string(content.substr(tail_start));
}

Languages mode_line(const Model &model, std::string_view content, const Languages &candidates) {
  // Captures "ruby" from "-*- ruby -*-" as well as from "-*- mode: ruby -*-". Both patterns are
  // static, so they are compiled on the first call only.
  static const RubyPattern emacs(
      R"(-\*-(?:\s*(?=[^:;\s]+\s*-\*-)|(?:.*?[;\s]|(?<=-\*-))mode\s*:\s*)([^:;\s]+)(?=[\s;]|(?<![-*])-\*-).*?-\*-)",
      PCRE2_CASELESS);
  // Tried only when the first pattern captured nothing; "# vim: set ft=ruby" gives "ruby".
  static const RubyPattern vim(R"((?:^|\s)(?:vi|vim|ex)(?:[<=>]?\d+)?:.*?[\s:](?:filetype|ft|syntax)\s*=\s*(\w+))");
  const std::string region = mode_line_region(content);
  std::string mode = emacs.capture(region);
  if (mode.empty()) mode = vim.capture(region);
  if (mode.empty()) return {};
  // The mode is looked up in lower case, so "Ruby" and "ruby" are one alias. A mode without an
  // alias gives no answer.
  const auto found = model.aliases.find(lower(mode));
  return found != model.aliases.end() ? narrowed(candidates, {found->second}) : Languages{};
}

Languages interpreter_line(const Model &model, std::string_view content, const Languages &candidates) {
  const Languages found = interpreter_languages(model, content);
  return found.empty() ? Languages{} : narrowed(candidates, found);
}

// Every extension of the file name, longest first: ".sh.in", then ".in".
Languages extensions_of(const std::string &file_name) {
  const std::string name = lower(base_name(file_name));
  Languages extensions;
  // The search starts at 1 so that a leading dot opens no extension: ".bashrc" has none.
  for (std::size_t dot = name.find('.', 1); dot != std::string::npos; dot = name.find('.', dot + 1)) {
    extensions.push_back(name.substr(dot));
  }
  return extensions;
}

Languages by_extension(const Model &model, const std::string &file_name, const Languages &candidates) {
  for (const auto &extension : extensions_of(file_name)) {
    Languages found = lookup(model.extensions, extension);
    // The longest known extension decides, even when narrowing leaves nothing of its languages;
    // shorter ones are then not tried.
    if (!found.empty()) return narrowed(candidates, found);
  }
  return {};
}

Languages xml_header(std::string_view content, const Languages &candidates) {
  // Answers only while there are no candidates, so it never narrows an earlier result.
  if (!candidates.empty()) return {};
  std::size_t second_line_end = content.find('\n');
  // With fewer than two newlines the end stays npos, and substr() then takes the whole text.
  if (second_line_end != std::string_view::npos) second_line_end = content.find('\n', second_line_end + 1);
  return content.substr(0, second_line_end).find("<?xml version=") != std::string_view::npos ? Languages{"XML"}
                                                                                               : Languages{};
}

Languages manual_page(const std::string &file_name, const Languages &candidates) {
  // Accepts endings such as ".1", ".3pm" and ".1.in"; the lookahead refuses a second digit, so
  // ".10" does not match.
  static const RubyPattern name(R"(\.(?:[1-9](?![0-9])[a-z_0-9]*|0p|n|man|mdoc)(?:\.in)?\z)", PCRE2_CASELESS);
  return name.search(base_name(file_name)) ? narrowed(candidates, {"Roff Manpage", "Roff"}) : Languages{};
}

Languages content_rules(const Model &model, const std::string &file_name, std::string_view content,
                        const Languages &candidates) {
  for (const auto &extension : extensions_of(file_name)) {
    if (const auto *entry = model.content_rules_for(extension)) {
      return narrowed(candidates, entry->languages_for(content));
    }
  }
  return {};
}

}  // namespace

std::vector<NamedStrategy> default_strategies(const Model &model) {
  // The lambdas keep this pointer, so the model must outlive the returned strategies.
  const Model *data = &model;
  return {
      {"mode line", [data](const std::string &, std::string_view content, const Languages &candidates) {
         return mode_line(*data, content, candidates);
       }},
      {"file name", [data](const std::string &file_name, std::string_view, const Languages &candidates) {
         // The base name is looked up as written, unlike extensions, which are put in lower case
         // first.
         return narrowed(candidates, lookup(data->filenames, base_name(file_name)));
       }},
      {"interpreter line", [data](const std::string &, std::string_view content, const Languages &candidates) {
         return interpreter_line(*data, content, candidates);
       }},
      {"extension", [data](const std::string &file_name, std::string_view, const Languages &candidates) {
         return by_extension(*data, file_name, candidates);
       }},
      {"XML header", [](const std::string &, std::string_view content, const Languages &candidates) {
         return xml_header(content, candidates);
       }},
      {"manual page", [](const std::string &file_name, std::string_view, const Languages &candidates) {
         return manual_page(file_name, candidates);
       }},
      {"content rules", [data](const std::string &file_name, std::string_view content, const Languages &candidates) {
         return content_rules(*data, file_name, content, candidates);
       }},
      {"classifier", [data](const std::string &, std::string_view content, const Languages &candidates) {
         return rank_candidates(*data, content, candidates);
       }},
  };
}

}  // namespace sorvane::tintara::detector
