#include "tintara/detector/classifier.hpp"

#include "tintara/detector/interpreter.hpp"
#include "tintara/detector/tokenizer.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace sorvane::tintara::detector {
namespace {

// Sentences: no operator or bracket of code, no call "name(", no statement
// ending in ";". The samples of prose-like languages would otherwise win any
// text that holds no code at all.
bool looks_like_prose(std::string_view content) {
  bool letters = false;
  for (std::size_t index = 0; index < content.size(); ++index) {
    const char c = content[index];
    if (std::string_view("={}[]<>*+&|#$@`~\\^_").find(c) != std::string_view::npos) return false;
    if (c == '(' && index > 0 && std::isalnum(static_cast<unsigned char>(content[index - 1]))) return false;
    if (c == ';' && (index + 1 == content.size() || content[index + 1] == '\n' || content[index + 1] == '\r')) return false;
    if (std::isalpha(static_cast<unsigned char>(c))) letters = true;
  }
  return letters;
}

constexpr double kFullWeightTokens = 6;
constexpr double kBackgroundShare = 0.1;

// A distinct token of the content: its number among the samples' tokens
// (none when no sample holds it) and how often the content holds it.
struct ContentToken {
  std::optional<std::uint32_t> id;
  int occurrences = 0;
};

std::vector<ContentToken> content_tokens(const Model &model, std::string_view content) {
  std::unordered_map<std::string, int> occurrences;
  for (auto &token : tokenize(content)) ++occurrences[std::move(token)];
  std::vector<ContentToken> tokens;
  tokens.reserve(occurrences.size());
  for (const auto &[token, count] : occurrences) tokens.push_back({model.tokens.find(token), count});
  return tokens;
}

// log P(language) + the sum of log P(token | language); a token the
// language's samples never hold counts as 1 / all sample tokens.
double score(const Model &model, const std::string &language, const LanguageSamples &samples,
             const std::vector<ContentToken> &tokens_of_content) {
  const double all_tokens = static_cast<double>(std::max(model.sample_tokens, 1L));
  const double unseen = std::log(1.0 / all_tokens);
  const double total = static_cast<double>(std::max(samples.tokens, 1L));
  double likelihood = 0;
  long tokens = 0;
  for (const auto &token : tokens_of_content) {
    const double floor = token.id ? kBackgroundShare * model.tokens.total(*token.id) / all_tokens : 0.0;
    const double seen = token.id ? samples.count_of(*token.id) / total : 0.0;
    const double probability = std::max(seen, floor) > 0 ? std::log(std::max(seen, floor)) : unseen;
    likelihood += probability * token.occurrences;
    tokens += token.occurrences;
  }
  // The tokens of code are far from independent ("{" comes with "}"): taken
  // at face value a long block's likelihood drowns the prior and the
  // signatures. Past a block's first tokens their evidence is tempered.
  const double tempering = std::min(1.0, kFullWeightTokens / static_cast<double>(std::max(tokens, 1L)));
  return std::log(model.prior_of(language)) + likelihood * tempering;
}

// An interpreter line names its language as plainly as any construct can;
// it must outweigh the prior of a language that documents seldom quote.
constexpr double kInterpreterWeight = 12;

bool among(const std::vector<std::string> &languages, const std::string &language) {
  return std::find(languages.begin(), languages.end(), language) != languages.end();
}

// A block that is a whole JSON document (comments allowed, as editors'
// settings files write them) is JSON, whatever its tokens look like.
constexpr double kJsonDocumentWeight = 16;
constexpr std::string_view kJson = "JSON";

bool is_json_document(std::string_view content) {
  const auto start = content.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || (content[start] != '{' && content[start] != '[' && content[start] != '/')) return false;
  return nlohmann::json::accept(content, /*ignore_comments=*/true);
}

// The candidates and the languages they extend.
std::vector<std::string> with_bases(const Model &model, const std::vector<std::string> &candidates) {
  std::vector<std::string> languages = candidates;
  for (const auto &language : candidates) {
    if (const auto *base = model.base_of(language); base != nullptr && !among(languages, *base)) languages.push_back(*base);
  }
  return languages;
}

// The summed weights of the signatures that match, by language; each
// pattern runs once per guess, only for the candidates and their bases.
std::unordered_map<std::string, double> signature_weights(const Model &model, std::string_view content,
                                                          const std::vector<std::string> &proposed) {
  const auto candidates = with_bases(model, proposed);
  std::unordered_map<std::string, double> weights;
  for (const auto &language : interpreter_languages(model, content)) {
    if (among(candidates, language)) weights[language] = kInterpreterWeight;
  }
  if (among(candidates, std::string(kJson)) && is_json_document(content)) weights[std::string(kJson)] += kJsonDocumentWeight;
  for (const auto &signature : model.signatures) {
    if (!among(candidates, signature.language)) continue;
    if (signature.matches(content)) weights[signature.language] += signature.weight;
  }
  return weights;
}

// Only a strong signature speaks against the prose test: weaker ones, such as
// Python's "None" or a line opening with "git", occur in sentences too.
constexpr double kProofWeight = 8;

bool outweighs_prose(const std::unordered_map<std::string, double> &weights) {
  for (const auto &[language, weight] : weights) {
    if (weight >= kProofWeight) return true;
  }
  return false;
}

double weight_of(const std::unordered_map<std::string, double> &weights, const std::string &language) {
  const auto found = weights.find(language);
  return found != weights.end() ? found->second : 0.0;
}

// A language's own signatures and those of the language it extends.
double inherited_weight_of(const Model &model, const std::unordered_map<std::string, double> &weights,
                           const std::string &language) {
  const auto *base = model.base_of(language);
  return weight_of(weights, language) + (base != nullptr ? weight_of(weights, *base) : 0.0);
}

// A held-back language without a signature of its own scores just below the
// language it is held below, or below every other candidate.
void hold_back(const Model &model, const std::unordered_map<std::string, double> &signatures,
               std::vector<std::pair<double, std::string>> &scored) {
  for (auto &[score, language] : scored) {
    const auto below = model.held_back.find(language);
    if (below == model.held_back.end() || weight_of(signatures, language) > 0) continue;
    for (const auto &[other_score, other] : scored) {
      if (other != language && (below->second == "*" || other == below->second)) score = std::min(score, other_score - 1);
    }
  }
}

}  // namespace

std::vector<std::string> rank_candidates(const Model &model, std::string_view content,
                                         const std::vector<std::string> &candidates) {
  if (candidates.empty()) return {};
  // Data files such as YAML hold none of the marks of code the prose test
  // looks for; a signature of a candidate speaks for code.
  const auto signatures = signature_weights(model, content, candidates);
  if (looks_like_prose(content) && !outweighs_prose(signatures)) return {};
  const auto token_counts = content_tokens(model, content);
  // Without a token only the share of samples would speak.
  if (token_counts.empty()) return {};

  std::vector<std::pair<double, std::string>> scored;
  std::vector<std::string> unscored;
  std::unordered_set<std::string> seen;
  for (const auto &language : candidates) {
    if (language.empty() || !seen.insert(language).second) continue;
    const auto *samples = model.token_samples_of(language);
    if (samples == nullptr) unscored.push_back(language);
    else scored.emplace_back(score(model, language, *samples, token_counts) + inherited_weight_of(model, signatures, language), language);
  }
  hold_back(model, signatures, scored);
  std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
  std::vector<std::string> ranked;
  for (auto &entry : scored) ranked.push_back(std::move(entry.second));
  ranked.insert(ranked.end(), unscored.begin(), unscored.end());
  return ranked;
}

}  // namespace sorvane::tintara::detector
