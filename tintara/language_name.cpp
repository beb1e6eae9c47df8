#include "tintara/language_name.hpp"

#include "platform/bounded_cache.hpp"
#include "tintara/language_aliases.hpp"
#include "tintara/memory_bounds.hpp"
#include "tintara/text.hpp"

#include <boost/xpressive/xpressive.hpp>

#include <algorithm>
#include <optional>
#include <utility>

namespace sorvane::tintara {

namespace {

std::string reduce_brace_form(std::string name) {
  if (name.size() < 2 || name.front() != '{' || name.back() != '}') return name;
  std::string::size_type end = std::min(name.find(','), name.find(' '));
  if (end == std::string::npos) return name.substr(1, name.size() - 2);
  return name.substr(1, end - 1);
}

// Interpreter lines are cut by the kernel at 256 bytes and an XML declaration
// is shorter still: a longer first line is none of them, and the mapping's
// patterns backtrack in time that grows with the square of the line.
constexpr std::size_t kLongestFirstLine = 1024;

// What a compiled pattern is taken to cost beside its text.
constexpr std::size_t kCompiledPatternCost = 4096;

// Every block's first line is matched against the same few patterns: each is
// compiled once (nothing when it does not compile, which decides nothing).
const std::optional<boost::xpressive::sregex> &compiled(const std::string &pattern) {
  using Patterns = platform::BoundedCache<std::string, std::optional<boost::xpressive::sregex>>;
  static auto *patterns = new Patterns(memory::kFirstLinePatterns);  // lives until the process ends
  static const std::optional<boost::xpressive::sregex> none;
  if (const auto *known = patterns->find(pattern)) return *known;
  std::optional<boost::xpressive::sregex> expression;
  try {
    expression = boost::xpressive::sregex::compile(pattern);
  } catch (const boost::xpressive::regex_error &) {
  }
  patterns->put(pattern, std::move(expression), pattern.size() + kCompiledPatternCost);
  const auto *kept = patterns->find(pattern);
  return kept != nullptr ? *kept : none;
}

}  // namespace

std::string normalise_language_name(std::string_view name) {
  std::string normalised = reduce_brace_form(ascii_lower(name));
  for (const auto &[alias, syntax] : kLanguageAliases) {
    if (normalised == alias) return std::string(syntax);
  }
  return normalised;
}

std::string analyzeFile(const DataDir &data, std::string_view code) {
  const std::string first_line(code.substr(0, code.find('\n')));
  if (first_line.size() > kLongestFirstLine) return {};
  for (const auto &[pattern, syntax] : data.first_line_table()) {
    const std::optional<boost::xpressive::sregex> &expression = compiled(pattern);
    if (expression && boost::xpressive::regex_search(first_line, *expression)) return syntax;
  }
  return {};
}

std::string guessFileType(const DataDir &data, std::string_view name, std::string_view code) {
  std::string lowered = ascii_lower(name);
  if (auto found = data.extension_table().find(lowered); found != data.extension_table().end()) return found->second;
  if (std::string analysed = analyzeFile(data, code); !analysed.empty()) return analysed;
  return lowered;
}

}  // namespace sorvane::tintara
