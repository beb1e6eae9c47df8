#include "tintara/detector/model.hpp"

#include "tintara/detector/model_format.hpp"

#include <fstream>
#include <string>

namespace tintara::detector {

bool ContentRule::matches(std::string_view content) const {
  for (const auto &pattern : required) {
    if (!pattern->search(content)) return false;
  }
  for (const auto &pattern : forbidden) {
    if (pattern->search(content)) return false;
  }
  return true;
}

std::vector<std::string> ContentRuleEntry::languages_for(std::string_view content) const {
  for (const auto &rule : rules) {
    if (rule.matches(content)) return rule.languages;
  }
  return {};
}

double Model::prior_of(const std::string &language) const {
  const auto found = priors.find(language);
  return found != priors.end() ? found->second : default_prior;
}

const ContentRuleEntry *Model::content_rules_for(const std::string &extension) const {
  for (const auto &entry : content_rules) {
    for (const auto &candidate : entry.extensions) {
      if (candidate == extension) return &entry;
    }
  }
  return nullptr;
}

namespace {

class ModelReader {
 public:
  explicit ModelReader(Model &model) : model_(model) {}

  void read(const std::vector<std::string> &fields) {
    const std::string &kind = fields[0];
    if (kind == "tokens" && fields.size() >= 4) return read_tokens(fields);
    if (kind == "match" && fields.size() == 3) return read_match(fields);
    if (kind == "signature" && fields.size() == 4) return read_signature(fields);
    if (kind == "rule" && !model_.content_rules.empty()) {
      model_.content_rules.back().rules.push_back({{fields.begin() + 1, fields.end()}, {}, {}});
      return;
    }
    if (kind == "heuristic") {
      model_.content_rules.push_back({{fields.begin() + 1, fields.end()}, {}});
      return;
    }
    if (fields.size() != 3) return;
    if (kind == "language") model_.engine_names[fields[1]] = fields[2];
    else if (kind == "alias") model_.aliases[fields[1]] = fields[2];
    else if (kind == "extension") model_.extensions[fields[1]].push_back(fields[2]);
    else if (kind == "filename") model_.filenames[fields[1]].push_back(fields[2]);
    else if (kind == "interpreter") model_.interpreters[fields[1]].push_back(fields[2]);
    else if (kind == "prior") read_prior(fields);
    else if (kind == "samples") {
      model_.sample_documents = std::stol(fields[1]);
      model_.sample_tokens = std::stol(fields[2]);
    }
  }

 private:
  std::shared_ptr<const RubyPattern> compiled(const std::string &text) {
    auto &pattern = patterns_[text];
    if (!pattern) {
      pattern = std::make_shared<const RubyPattern>(text);
      if (!pattern->valid()) ++model_.uncompiled_patterns;
    }
    return pattern;
  }

  void read_signature(const std::vector<std::string> &fields) {
    model_.signatures.push_back({fields[1], std::stod(fields[2]), compiled(fields[3])});
  }

  void read_prior(const std::vector<std::string> &fields) {
    const double weight = std::stod(fields[2]);
    if (!(weight > 0)) return;
    if (fields[1] == "*") model_.default_prior = weight;
    else model_.priors[fields[1]] = weight;
  }

  void read_match(const std::vector<std::string> &fields) {
    if (model_.content_rules.empty() || model_.content_rules.back().rules.empty()) return;
    auto pattern = compiled(fields[2]);
    auto &rule = model_.content_rules.back().rules.back();
    (fields[1] == "-" ? rule.forbidden : rule.required).push_back(pattern);
  }

  void read_tokens(const std::vector<std::string> &fields) {
    LanguageSamples &samples = model_.samples[fields[1]];
    samples.documents = std::stol(fields[2]);
    samples.tokens = std::stol(fields[3]);
    for (std::size_t index = 4; index + 1 < fields.size(); index += 2) {
      samples.counts[fields[index]] = std::stol(fields[index + 1]);
    }
  }

  Model &model_;
  // Named patterns recur across entries: each text is compiled once.
  std::unordered_map<std::string, std::shared_ptr<const RubyPattern>> patterns_;
};

}  // namespace

Model load_model(const std::string &path) {
  Model model;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!std::getline(in, line)) return model;
  const auto header = split_record(line);
  if (header.size() != 2 || header[0] != kModelMagic || header[1] != std::to_string(kModelVersion)) return model;
  ModelReader reader(model);
  try {
    while (std::getline(in, line)) {
      if (!line.empty()) reader.read(split_record(line));
    }
  } catch (const std::exception &) {
    return Model{};
  }
  for (const auto &[language, samples] : model.samples) {
    for (const auto &[token, count] : samples.counts) model.all_counts[token] += count;
  }
  return model;
}

}  // namespace tintara::detector
