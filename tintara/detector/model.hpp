// The detector's data, read once from its data file: languages with the
// engine's name for each, the look-up tables of the name strategies, the
// content rules per extension and the classifier's token counts.
#pragma once

#include "tintara/detector/mapped_file.hpp"
#include "tintara/detector/model_format.hpp"
#include "tintara/detector/ruby_pattern.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvane::tintara::detector {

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

// A construct that marks one language, such as Go's "package main" or PHP's
// "$this->": the classifier adds its weight (in natural-log units) to that
// language's score when the pattern matches. The samples of several common
// languages are too few for their tokens alone to speak for them.
struct Signature {
  std::string language;
  double weight = 0;
  std::shared_ptr<const RubyPattern> pattern;
  // A construct of another language that reads the same, such as PHP's typed
  // function beside TypeScript's: where it matches the signature says nothing.
  std::shared_ptr<const RubyPattern> unless;

  bool matches(std::string_view content) const {
    return pattern->search(content) && (unless == nullptr || !unless->search(content));
  }
};

// The tokens of the classifier's samples, read in place from the data file.
class TokenTable {
 public:
  TokenTable() = default;
  TokenTable(std::span<const std::uint32_t> ends, std::span<const std::uint32_t> totals, std::string_view pool)
      : ends_(ends), totals_(totals), pool_(pool) {}

  // The token's number, none when no sample holds it.
  std::optional<std::uint32_t> find(std::string_view token) const;
  // The token's count over the samples of every language.
  long total(std::uint32_t token) const { return totals_[token]; }

 private:
  std::string_view text(std::size_t index) const { return pool_.substr(ends_[index], ends_[index + 1] - ends_[index]); }

  std::span<const std::uint32_t> ends_;
  std::span<const std::uint32_t> totals_;
  std::string_view pool_;
};

struct LanguageSamples {
  long documents = 0;
  long tokens = 0;
  // Ascending by token.
  std::span<const TokenCount> counts;

  long count_of(std::uint32_t token) const;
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
  TokenTable tokens;
  // Relative weights of languages in code blocks of documents; the share of
  // the classifier's sample files says how the samples were gathered, not
  // what people write.
  std::unordered_map<std::string, double> priors;
  double default_prior = 1.0;
  std::vector<Signature> signatures;
  // Languages that rank below another ("*": below every other candidate)
  // unless a signature of their own matches.
  std::unordered_map<std::string, std::string> held_back;
  // A language whose text is another's with more (TypeScript: JavaScript's
  // with types) to that other, its base: it is scored by the base's samples,
  // and the base's signatures speak for it too.
  std::unordered_map<std::string, std::string> extends;
  // The data file that `samples` and `tokens` read.
  std::shared_ptr<const MappedFile> mapping;

  double prior_of(const std::string &language) const;
  // The language that the language extends; none for most.
  const std::string *base_of(const std::string &language) const;
  // The samples whose token counts score the language (its base's when it
  // has one); none without samples.
  const LanguageSamples *token_samples_of(const std::string &language) const;

  // The entry of content rules for an extension (lower-case, with its dot).
  const ContentRuleEntry *content_rules_for(const std::string &extension) const;
};

// Maps a data file; an unreadable, foreign or truncated file gives an empty model.
Model load_model(const std::string &path);

}  // namespace sorvane::tintara::detector
