/*
 * Loads the detector's data file and answers look-ups in it. load_model maps the file,
 * DataFileLayout checks the binary parts and points the model's spans into them, and ModelReader
 * then turns the text records into maps, rules and compiled patterns. The token tables are not
 * copied, so they stay readable only while the model's mapping is held. A file that fails a check
 * or holds a malformed number gives an empty model, not a partly filled one.
 */
#include "tintara/detector/model.hpp"

#include "tintara/detector/model_format.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace sorvane::tintara::detector {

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
  // The order of the rules decides: a rule without patterns ends the search, so it serves as the
  // fallback when it stands last.
  for (const auto &rule : rules) {
    if (rule.matches(content)) return rule.languages;
  }
  return {};
}

// Binary search over the mapped tokens, which relies on their ascending byte order; the index
// found is the token's number in the totals and in each language's counts. With five tokens the
// first probe is index 2; a greater token moves low to 3 and the next probe is index 4.
std::optional<std::uint32_t> TokenTable::find(std::string_view token) const {
  std::size_t low = 0;
  std::size_t high = totals_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int order = text(middle).compare(token);
    if (order == 0) return static_cast<std::uint32_t>(middle);
    if (order < 0) low = middle + 1;
    else high = middle;
  }
  return std::nullopt;
}

long LanguageSamples::count_of(std::uint32_t token) const {
  // The run holds only tokens that the language's samples contain, so lower_bound may stop at the
  // next greater token or at the end; both mean a count of 0.
  const auto found = std::lower_bound(counts.begin(), counts.end(), token,
                                      [](const TokenCount &entry, std::uint32_t wanted) { return entry.token < wanted; });
  return found != counts.end() && found->token == token ? found->count : 0;
}

double Model::prior_of(const std::string &language) const {
  const auto found = priors.find(language);
  return found != priors.end() ? found->second : default_prior;
}

const std::string *Model::base_of(const std::string &language) const {
  const auto found = extends.find(language);
  return found != extends.end() ? &found->second : nullptr;
}

const LanguageSamples *Model::token_samples_of(const std::string &language) const {
  const auto *base = base_of(language);
  // Follows one step of "extends" only. A language with a base is looked up under the base's name
  // alone: if the base has no samples the result is null, even where the language has its own.
  const auto found = samples.find(base != nullptr ? *base : language);
  return found != samples.end() ? &found->second : nullptr;
}

const ContentRuleEntry *Model::content_rules_for(const std::string &extension) const {
  for (const auto &entry : content_rules) {
    for (const auto &candidate : entry.extensions) {
      // An extension listed in two entries gets the earlier one.
      if (candidate == extension) return &entry;
    }
  }
  return nullptr;
}

namespace {

// Adds one record at a time to the model. Order matters for the content rules: "rule" belongs to
// the last "heuristic" and "match" to the last "rule", so one that comes before its owner is
// dropped. Records of an unknown kind or with an unexpected number of fields are passed over.
class ModelReader {
 public:
  explicit ModelReader(Model &model) : model_(model) {}

  void read(const std::vector<std::string> &fields) {
    const std::string &kind = fields[0];
    if (kind == "match" && fields.size() == 3) return read_match(fields);
    if (kind == "signature" && (fields.size() == 4 || fields.size() == 5)) return read_signature(fields);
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
    else if (kind == "held back") model_.held_back[fields[1]] = fields[2];
    else if (kind == "extends") model_.extends[fields[1]] = fields[2];
    else if (kind == "samples") {
      // stol and stod throw on text that is no number; load_model catches that and discards the
      // whole model.
      model_.sample_documents = std::stol(fields[1]);
      model_.sample_tokens = std::stol(fields[2]);
    }
  }

 private:
  std::shared_ptr<const RubyPattern> compiled(const std::string &text) {
    auto &pattern = patterns_[text];
    if (!pattern) {
      pattern = std::make_shared<const RubyPattern>(text);
      // Reached once per distinct text, so a broken pattern that several rules or signatures share
      // is counted once.
      if (!pattern->valid()) ++model_.uncompiled_patterns;
    }
    return pattern;
  }

  void read_signature(const std::vector<std::string> &fields) {
    model_.signatures.push_back(
        {fields[1], std::stod(fields[2]), compiled(fields[3]), fields.size() == 5 ? compiled(fields[4]) : nullptr});
  }

  void read_prior(const std::vector<std::string> &fields) {
    const double weight = std::stod(fields[2]);
    // Written as a negation so that NaN, which stod accepts, is dropped along with zero and
    // negative weights.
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

  Model &model_;
  // Named patterns recur across entries: each text is compiled once.
  std::unordered_map<std::string, std::shared_ptr<const RubyPattern>> patterns_;
};

// The parts after the header, checked against the file's size and against
// each other, so that a truncated or foreign file cannot lead a read astray.
class DataFileLayout {
 public:
  explicit DataFileLayout(std::string_view bytes) : bytes_(bytes) {}

  bool read(Model &model) {
    if (bytes_.size() < sizeof(ModelHeader)) return false;
    ModelHeader header;
    // Copied out, so that the header's fields remain at hand while the parts are taken one after
    // another.
    std::memcpy(&header, bytes_.data(), sizeof header);
    if (std::string_view(header.magic, sizeof header.magic) != kModelMagic || header.version != kModelVersion) return false;
    at_ = sizeof header;
    // The calls must follow the order of the parts in the file, since each part starts where the
    // one before ended. A part that does not fit makes all later ones empty, so one check of fits_
    // after the last is enough.
    const auto records = part<char>(header.record_bytes);
    // One end more than there are tokens, because token i reaches from ends[i] to ends[i + 1]; for
    // no tokens a single end is still expected.
    const auto ends = part<std::uint32_t>(std::size_t{header.tokens} + 1);
    const auto totals = part<std::uint32_t>(header.tokens);
    const auto languages = part<SampleLanguage>(header.languages);
    const auto counts = part<TokenCount>(header.counts);
    const auto pool = part<char>(header.pool_bytes);
    if (!fits_) return false;
    const std::string_view pool_text(pool.data(), pool.size());
    if (!ascending_within(ends, pool.size())) return false;
    for (const auto &counted : counts) {
      // Token numbers index the totals, which have header.tokens items.
      if (counted.token >= header.tokens) return false;
    }
    for (const auto &language : languages) {
      if (language.name_begin > language.name_end || language.name_end > pool.size()) return false;
      if (language.first_count > language.end_count || language.end_count > counts.size()) return false;
      // The name is copied, while the counts stay a view into the mapped file.
      model.samples[std::string(pool_text.substr(language.name_begin, language.name_end - language.name_begin))] = {
          language.documents, language.tokens, counts.subspan(language.first_count, language.end_count - language.first_count)};
    }
    model.tokens = TokenTable(ends, totals, pool_text);
    records_ = std::string_view(records.data(), records.size());
    return true;
  }

  std::string_view records() const { return records_; }

 private:
  template <typename Item>
  std::span<const Item> part(std::size_t items) {
    const std::size_t bytes = items * sizeof(Item);
    // Comparing items with the file size first keeps a huge count from passing through a wrapped
    // multiplication. The subtraction cannot wrap, as at_ never exceeds the file size.
    if (!fits_ || items > bytes_.size() || bytes > bytes_.size() - at_) {
      fits_ = false;
      return {};
    }
    const auto *first = reinterpret_cast<const Item *>(bytes_.data() + at_);
    // The padding after the last part may be absent: a pool of 5 bytes advances by 8, which the
    // minimum cuts back to the end of the file.
    at_ = std::min(bytes_.size(), at_ + aligned_size(bytes));
    return {first, items};
  }

  static bool ascending_within(std::span<const std::uint32_t> ends, std::size_t limit) {
    for (std::size_t index = 0; index < ends.size(); ++index) {
      if (ends[index] > limit || (index > 0 && ends[index] < ends[index - 1])) return false;
    }
    return true;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  bool fits_ = true;
  std::string_view records_;
};

}  // namespace

Model load_model(const std::string &path) {
  Model model;
  // The model owns the mapping before any span is made, so its copies keep the file mapped as
  // well.
  model.mapping = MappedFile::open(path);
  DataFileLayout layout(model.mapping->bytes());
  if (!layout.read(model)) return Model{};
  ModelReader reader(model);
  try {
    std::string_view records = layout.records();
    while (!records.empty()) {
      // A last line without a line feed ends at the end of the text. For "ab\ncd" the first turn
      // reads 2 bytes and removes 3, the second reads 2 and removes 2.
      const std::size_t end = std::min(records.find('\n'), records.size());
      if (end > 0) reader.read(split_record(records.substr(0, end)));
      records.remove_prefix(std::min(end + 1, records.size()));
    }
  } catch (const std::exception &) {
    return Model{};
  }
  return model;
}

}  // namespace sorvane::tintara::detector
