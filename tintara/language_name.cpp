#include "tintara/language_name.hpp"

#include "tintara/language_aliases.hpp"
#include "tintara/text.hpp"

#include <boost/xpressive/xpressive.hpp>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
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

// Compiling a pattern costs far more than matching one first line, and every
// block of every page is tried against the same mapping: each pattern text is
// compiled once per process. Kept by text rather than by table, so that a
// mapping read again, or another data directory, finds its patterns too.
class FirstLinePatterns {
 public:
  // The compiled pattern, none when the text does not compile. The pattern
  // stays in place for the rest of the process.
  const boost::xpressive::sregex *compiled(const std::string &pattern) {
    const std::lock_guard lock(mutex_);
    auto [entry, inserted] = by_text_.try_emplace(pattern);
    if (inserted) entry->second = compile(pattern);
    return entry->second ? &*entry->second : nullptr;
  }

 private:
  static std::optional<boost::xpressive::sregex> compile(const std::string &pattern) {
    try {
      return boost::xpressive::sregex::compile(pattern);
    } catch (const boost::xpressive::regex_error &) {
      // A pattern of the data directory that does not compile decides nothing.
      return std::nullopt;
    }
  }

  std::mutex mutex_;
  std::unordered_map<std::string, std::optional<boost::xpressive::sregex>> by_text_;
};

FirstLinePatterns &first_line_patterns() {
  static FirstLinePatterns patterns;
  return patterns;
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
    const auto *expression = first_line_patterns().compiled(pattern);
    if (expression != nullptr && boost::xpressive::regex_search(first_line, *expression)) return syntax;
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
