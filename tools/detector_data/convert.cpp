// Converts the language data of Debian's ruby-github-linguist package into the
// detector's data file (see model_format.hpp).
//
//   tintara_detector_convert <languages.json> <heuristics.yml> <own rules.yml>
//                            <samples.json> <engine langDefs folder> <output file>
//
// The own rules (same layout as heuristics.yml) follow the package's rules and
// may use its named patterns, also as a rule's negative_named_pattern.
#include "tintara/detector/model_format.hpp"
#include "tools/support/ascii.hpp"
#include "tools/support/definition_names.hpp"
#include "tools/support/tool_files.hpp"
#include "tools/support/tool_main.hpp"
#include "tools/support/yaml_tree.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvane::tintara::detector::convert {
namespace {

using nlohmann::json;
using tools::YamlNode;

json read_json(const std::string &path) { return json::parse(tools::read_input_file(path)); }

std::string lower(std::string text) { return tools::ascii_lower(std::move(text)); }

// The tab test looks at the line so far, so the first field must not be empty; the callers here
// start with a fixed word. An empty later field still gets its tab. For example, the fields
// "alias", "c" and "C" become "alias\tc\tC\n".
std::string record(std::initializer_list<std::string> fields) {
  std::string line;
  for (const auto &field : fields) {
    if (!line.empty()) line += '\t';
    line += escape_field(field);
  }
  return line + '\n';
}

// The name the highlighting engine knows the language by: its lower-case
// name when the engine has a definition of that name, else its primary
// extension without the dot, which the engine's extension table maps.
std::string engine_name(const std::string &name, const json &language, const std::set<std::string> &definitions) {
  const std::string lowered = lower(name);
  if (definitions.count(lowered) != 0) return lowered;
  if (language.contains("extensions") && !language["extensions"].empty()) {
    // substr(1) drops the dot, so ".F90" gives "f90". It throws on an empty extension text.
    return lower(language["extensions"][0].get<std::string>().substr(1));
  }
  return lowered;
}

// Each record ends with the language's name, so it can be read without the lines around it.
// value() with an empty array as default makes a missing key write no records.
void write_languages(std::ostream &out, const json &languages, const std::set<std::string> &definitions) {
  for (const auto &[name, language] : languages.items()) {
    out << record({"language", name, engine_name(name, language, definitions)});
    // The set drops duplicates: "Common Lisp" yields "common lisp" and "common-lisp", while for a
    // name without blanks both spellings are one entry. Listed aliases that repeat either of them
    // vanish as well.
    std::set<std::string> aliases{lower(name)};
    std::string dashed = lower(name);
    std::replace(dashed.begin(), dashed.end(), ' ', '-');
    aliases.insert(dashed);
    for (const auto &alias : language.value("aliases", json::array())) aliases.insert(lower(alias.get<std::string>()));
    for (const auto &alias : aliases) out << record({"alias", alias, name});
    for (const auto &extension : language.value("extensions", json::array())) {
      out << record({"extension", lower(extension.get<std::string>()), name});
    }
    for (const auto &file : language.value("filenames", json::array())) {
      // File names, and the interpreters below, keep their case, unlike aliases and extensions.
      out << record({"filename", file.get<std::string>(), name});
    }
    for (const auto &program : language.value("interpreters", json::array())) {
      out << record({"interpreter", program.get<std::string>(), name});
    }
  }
}

// A pattern given as one text or as a list of alternatives, as one pattern.
std::string pattern_text(const YamlNode &node) {
  // A scalar passes through unchanged. A list with the items "a|b" and "c" becomes
  // "(?:a|b)|(?:c)", each item staying a group of its own.
  if (node.kind == YamlNode::Kind::scalar) return node.text;
  std::string joined;
  for (const auto &item : node.items) {
    if (!joined.empty()) joined += '|';
    joined += "(?:" + item.text + ")";
  }
  return joined;
}

std::string named_pattern(const std::map<std::string, std::string> &named, const std::string &name) {
  const auto found = named.find(name);
  // Stopping here keeps a misspelt pattern name from turning into a rule that lacks its condition.
  if (found == named.end()) throw std::runtime_error("unknown named pattern " + name);
  return found->second;
}

// The keys are tested independently, so one rule can write several match records. Parts under
// "and" are flattened by recursion: pattern A with the parts pattern B and negative_pattern C
// gives "+" A, "+" B and "-" C, all on one level.
void write_conditions(std::ostream &out, const YamlNode &rule, const std::map<std::string, std::string> &named) {
  if (const auto *pattern = rule.find("pattern")) out << record({"match", "+", pattern_text(*pattern)});
  if (const auto *pattern = rule.find("named_pattern")) out << record({"match", "+", named_pattern(named, pattern->text)});
  if (const auto *pattern = rule.find("negative_pattern")) out << record({"match", "-", pattern_text(*pattern)});
  if (const auto *pattern = rule.find("negative_named_pattern")) out << record({"match", "-", named_pattern(named, pattern->text)});
  if (const auto *all = rule.find("and")) {
    for (const auto &part : all->items) write_conditions(out, part, named);
  }
}

void add_named_patterns(const YamlNode &root, std::map<std::string, std::string> &named) {
  if (const auto *patterns = root.find("named_patterns")) {
    // Assignment lets a later call replace a pattern of the same name. As main collects from both
    // files before it writes any rule, a replacement from the own rules also reaches the package's
    // rules.
    for (const auto &[name, pattern] : patterns->entries) named[name] = pattern_text(pattern);
  }
}

// Writes a heuristic line with its extensions, then each rule line followed by its match records.
// Match records do not name their rule and rules do not name their heuristic, so only the order of
// the lines ties them together.
void write_heuristics(std::ostream &out, const YamlNode &root, const std::map<std::string, std::string> &named) {
  const auto *entries = root.find("disambiguations");
  if (entries == nullptr) throw std::runtime_error("no disambiguations in the content rules");
  for (const auto &entry : entries->items) {
    std::string line = "heuristic";
    for (const auto &extension : entry.find("extensions")->items) line += '\t' + escape_field(lower(extension.text));
    out << line << '\n';
    for (const auto &rule : entry.find("rules")->items) {
      std::string languages = "rule";
      const auto *language = rule.find("language");
      // One language or a list of them ends up on the same line: a list of A and B gives
      // "rule\tA\tB".
      if (language->kind == YamlNode::Kind::scalar) {
        languages += '\t' + escape_field(language->text);
      } else {
        for (const auto &item : language->items) languages += '\t' + escape_field(item.text);
      }
      out << languages << '\n';
      write_conditions(out, rule, named);
    }
  }
}

// Weights are numbers above zero; a misspelt language name would silently
// leave its language at the default weight, so it stops the build.
void write_priors(std::ostream &out, const YamlNode &root, const json &languages) {
  const auto *priors = root.find("priors");
  if (priors == nullptr) return;
  for (const auto &[name, weight] : priors->entries) {
    // The name "*" is let through without a lookup, as it is no language name.
    if (name != "*" && !languages.contains(name)) throw std::runtime_error("prior for unknown language " + name);
    // The negated comparison also refuses NaN, which a test for "<= 0" would let pass. stod itself
    // throws when the text does not begin with a number. The record then carries the text as
    // written, not the parsed value.
    if (!(std::stod(weight.text) > 0)) throw std::runtime_error("prior of " + name + " is not above zero");
    out << record({"prior", name, weight.text});
  }
}

void write_signatures(std::ostream &out, const YamlNode &root, const json &languages,
                      const std::map<std::string, std::string> &named) {
  const auto *signatures = root.find("signatures");
  if (signatures == nullptr) return;
  for (const auto &signature : signatures->items) {
    const auto *language = signature.find("language");
    const auto *weight = signature.find("weight");
    const auto *pattern = signature.find("pattern");
    const auto *name = signature.find("named_pattern");
    // This check has to come before the lines below, which use language and weight without testing
    // them again.
    if (language == nullptr || weight == nullptr || (pattern == nullptr && name == nullptr)) {
      throw std::runtime_error("a signature needs language, weight and pattern");
    }
    if (!languages.contains(language->text)) throw std::runtime_error("signature for unknown language " + language->text);
    // The result is dropped on purpose: the call is made for the exception it throws when the
    // weight does not begin with a number.
    std::stod(weight->text);
    // An inline pattern wins when a signature has both kinds.
    const std::string text = pattern != nullptr ? pattern_text(*pattern) : named_pattern(named, name->text);
    // "unless" holds the name of a named pattern, not a pattern. It adds a fifth field to the
    // record, which otherwise has four.
    const auto *unless = signature.find("unless");
    if (unless == nullptr) out << record({"signature", language->text, weight->text, text});
    else out << record({"signature", language->text, weight->text, text, named_pattern(named, unless->text)});
  }
}

void write_held_back(std::ostream &out, const YamlNode &root, const json &languages) {
  const auto *held = root.find("held_back");
  if (held == nullptr) return;
  for (const auto &[language, below] : held->entries) {
    // "*" is accepted only as the value; the key must be a known language.
    if (!languages.contains(language) || (below.text != "*" && !languages.contains(below.text))) {
      throw std::runtime_error("held back: unknown language " + language + " or " + below.text);
    }
    out << record({"held back", language, below.text});
  }
}

void write_extends(std::ostream &out, const YamlNode &root, const json &languages) {
  const auto *extended = root.find("extends");
  if (extended == nullptr) return;
  for (const auto &[language, base] : extended->entries) {
    // Neither side may be "*" here, and a language that extends itself is refused with the same
    // message.
    if (!languages.contains(language) || !languages.contains(base.text) || language == base.text) {
      throw std::runtime_error("extends: unknown language " + language + " or " + base.text);
    }
    out << record({"extends", language, base.text});
  }
}

void write_sample_totals(std::ostream &out, const json &samples) {
  // Both totals are taken as the samples file states them, not summed from its tables.
  out << record({"samples", std::to_string(samples["languages_total"].get<long>()),
                 std::to_string(samples["tokens_total"].get<long>())});
}

// Counts and offsets in the data file are 32 bits wide. Without the check 4294967296 would be
// stored as 0.
std::uint32_t narrow(std::size_t value) {
  if (value > UINT32_MAX) throw std::runtime_error("the samples do not fit the data file");
  return static_cast<std::uint32_t>(value);
}

// The classifier's token counts in the layout that is read in place.
class TokenTables {
 public:
  // Works in two passes: the first finds the distinct tokens and their totals over the languages,
  // the second can then refer to tokens by id. With the tokens "do" and "if", the ids are 0 and 1,
  // pool_ starts with "doif" and ends_ is {0, 2, 4}.
  explicit TokenTables(const json &samples) {
    std::map<std::string, std::uint64_t> totals;
    for (const auto &[name, tokens] : samples["tokens"].items()) {
      // Summed in 64 bits so that a total too large for the file reaches narrow() as it is instead
      // of wrapping first.
      for (const auto &[token, count] : tokens.items()) totals[token] += count.get<std::uint64_t>();
    }
    std::map<std::string, std::uint32_t> ids;
    // The leading zero gives token 0 a start, so that token i spans ends_[i] to ends_[i + 1] with
    // no special case.
    ends_.push_back(0);
    for (const auto &[token, total] : totals) {
      // The map's size before the insertion is the next free id. The walk is in the map's sorted
      // order, so ids rise with the token texts.
      ids.emplace(token, narrow(ids.size()));
      pool_ += token;
      ends_.push_back(narrow(pool_.size()));
      totals_.push_back(narrow(total));
    }
    for (const auto &[name, tokens] : samples["tokens"].items()) {
      SampleLanguage language{};
      // Language names share the pool but follow the last token and get no entry in ends_; each
      // language record holds its own bounds. After "doif", the name "C" lies at 4 to 5.
      language.name_begin = narrow(pool_.size());
      pool_ += name;
      language.name_end = narrow(pool_.size());
      // The lookups are on a const object and add no missing keys, so "languages" and
      // "language_tokens" must hold each name found under "tokens".
      language.documents = narrow(samples["languages"][name].get<std::size_t>());
      language.tokens = narrow(samples["language_tokens"][name].get<std::size_t>());
      // first_count and end_count bound a half-open range of counts_. Three tokens in the first
      // language give 0 to 3, and the next language starts at 3.
      language.first_count = narrow(counts_.size());
      std::vector<TokenCount> run;
      for (const auto &[token, count] : tokens.items()) run.push_back({ids.at(token), narrow(count.get<std::size_t>())});
      // Keeps each run in ascending token id, without relying on the order in which the JSON
      // object yields its keys.
      std::sort(run.begin(), run.end(), [](const TokenCount &a, const TokenCount &b) { return a.token < b.token; });
      counts_.insert(counts_.end(), run.begin(), run.end());
      language.end_count = narrow(counts_.size());
      languages_.push_back(language);
    }
  }

  // The parts follow each other without offsets, so their order is part of the format and a reader
  // has to derive each position from the header's counts. Structs and integers go out as they lie
  // in memory, in this machine's byte order.
  void write(std::ostream &out, const std::string &records) const {
    ModelHeader header{};
    std::copy(kModelMagic.begin(), kModelMagic.end(), header.magic);
    header.version = kModelVersion;
    // This is the length without padding, as are the pool bytes below.
    header.record_bytes = narrow(records.size());
    // Counts the tokens; ends_ holds one entry more than this.
    header.tokens = narrow(totals_.size());
    header.languages = narrow(languages_.size());
    header.counts = narrow(counts_.size());
    header.pool_bytes = narrow(pool_.size());
    put(out, &header, sizeof header);
    put(out, records.data(), records.size());
    put(out, ends_.data(), ends_.size() * sizeof(std::uint32_t));
    put(out, totals_.data(), totals_.size() * sizeof(std::uint32_t));
    put(out, languages_.data(), languages_.size() * sizeof(SampleLanguage));
    put(out, counts_.data(), counts_.size() * sizeof(TokenCount));
    put(out, pool_.data(), pool_.size());
  }

 private:
  // Each part padded to a multiple of four bytes.
  static void put(std::ostream &out, const void *data, std::size_t bytes) {
    out.write(static_cast<const char *>(data), static_cast<std::streamsize>(bytes));
    static const char padding[4] = {};
    // Five bytes are followed by three zero bytes, and eight by none. At most three are needed, so
    // the four-byte array suffices.
    out.write(padding, static_cast<std::streamsize>(aligned_size(bytes) - bytes));
  }

  std::vector<std::uint32_t> ends_;
  std::vector<std::uint32_t> totals_;
  std::vector<SampleLanguage> languages_;
  // The runs of the languages back to back, in the order of languages_.
  std::vector<TokenCount> counts_;
  std::string pool_;
};

}  // namespace
}  // namespace sorvane::tintara::detector::convert

int main(int argc, char **argv) {
  using namespace sorvane::tintara::detector;
  using namespace sorvane::tintara::detector::convert;
  using sorvane::tools::read_yaml_file;
  return sorvane::tools::run_tool(
      argc, argv, 6, "languages.json heuristics.yml own-rules.yml samples.json langDefs-folder output",
      [](const std::vector<const char *> &arguments) {
        const json languages = read_json(arguments[0]);
        const YamlNode heuristics = read_yaml_file(arguments[1]);
        const YamlNode own_rules = read_yaml_file(arguments[2]);
        const json samples = read_json(arguments[3]);
        const auto definitions = sorvane::tools::definition_names(arguments[4]);
        std::map<std::string, std::string> named;
        add_named_patterns(heuristics, named);
        add_named_patterns(own_rules, named);
        // The records are gathered in memory because the header, which is written ahead of them,
        // needs their length.
        std::ostringstream records;
        write_languages(records, languages, definitions);
        write_heuristics(records, heuristics, named);
        write_heuristics(records, own_rules, named);
        write_priors(records, own_rules, languages);
        write_signatures(records, own_rules, languages, named);
        write_held_back(records, own_rules, languages);
        write_extends(records, own_rules, languages);
        write_sample_totals(records, samples);
        std::ostringstream data;
        TokenTables(samples).write(data, records.str());
        // The output file is written last, from finished data, so an exception in any earlier step
        // comes before this call.
        sorvane::tools::write_output_file(arguments[5], data.str());
      });
}
