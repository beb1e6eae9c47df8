// The detector's data, read once from its data file: languages with the
// engine's name for each, the look-up tables of the name strategies, the
// content rules per extension and the classifier's token counts.
#pragma once

#include "tintara/detector/ruby_pattern.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tintara::detector {

// One rule of an entry: its languages, and patterns that must and must not
// match. A rule without patterns always matches.
struct ContentRule {
  std::vector<std::string> languages;
  std::vector<std::shared_ptr<const RubyPattern>> required;
  std::vector<std::shared_ptr<const RubyPattern>> forbidden;

  bool matches(std::string_view content) const;
};

// The content rules of one group of extensions, tried in order.
struct ContentRuleEntry {
  std::vector<std::string> extensions;
  std::vector<ContentRule> rules;

  // The languages of the first rule that matches; none when no rule does.
  std::vector<std::string> languages_for(std::string_view content) const;
};

struct LanguageSamples {
  long documents = 0;
  long tokens = 0;
  std::unordered_map<std::string, long> counts;
};

struct Model {
  // Language name to the engine's name for it.
  std::map<std::string, std::string> engine_names;
  std::unordered_map<std::string, std::string> aliases;
  std::unordered_map<std::string, std::vector<std::string>> extensions;
  std::unordered_map<std::string, std::vector<std::string>> filenames;
  std::unordered_map<std::string, std::vector<std::string>> interpreters;
  std::vector<ContentRuleEntry> content_rules;
  // Patterns of the content rules that PCRE2 could not compile: a rule with
  // such a pattern never matches.
  int uncompiled_patterns = 0;
  long sample_documents = 0;
  long sample_tokens = 0;
  std::unordered_map<std::string, LanguageSamples> samples;

  // The entry of content rules for an extension (lower-case, with its dot).
  const ContentRuleEntry *content_rules_for(const std::string &extension) const;
};

// Reads a data file; an unreadable or foreign file gives an empty model.
Model load_model(const std::string &path);

}  // namespace tintara::detector
