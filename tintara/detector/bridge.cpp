/*
 * Connects the guessing entry points to the shared detector. Initialisation inserts a strategy
 * that tries the content rules of every extension; a guess runs the detector and turns its answer
 * into the engine's name. Guessing does not install that strategy itself, so initialisation has to
 * come first for it to take part.
 */
#include "tintara/detector/bridge.hpp"

#include "tintara/entries.hpp"
#include "tintara/guessing.h"

#include <cstdlib>
#include <cstring>

namespace sorvane::tintara::detector {
namespace {

bool &engine_initialized() {
  static bool initialized = false;
  return initialized;
}

// Scanning back from the end: a "/" first means no extension, a "." first
// starts it.
std::string extension_of(const std::string &file_name) {
  // The index stays one past the character read, so the unsigned counter can end at 0. "a.tar.gz"
  // gives ".gz".
  for (std::size_t index = file_name.size(); index > 0; --index) {
    const char c = file_name[index - 1];
    if (c == '/') return {};
    if (c == '.') return file_name.substr(index - 1);
  }
  return {};
}

}  // namespace

std::vector<std::string> GetLanguagesByContent2(const std::string &file_name, std::string_view content,
                                                const std::vector<std::string> &) {
  if (file_name.empty()) return {};
  if (!extension_of(file_name).empty()) return {};
  std::vector<std::string> languages;
  for (const auto &entry : shared_model().content_rules) {
    const auto found = entry.languages_for(content);
    // A language found by two entries makes a list of two, which does not settle the guess as a
    // single name would.
    languages.insert(languages.end(), found.begin(), found.end());
  }
  return languages;
}

void install_content_strategy(Detector &detector, bool &initialized) {
  if (initialized) return;
  auto &strategies = detector.strategies();
  NamedStrategy strategy{"content rules of every extension", GetLanguagesByContent2};
  // A, B, C becomes A, B, new, C; an empty list has no place before its end.
  strategies.insert(strategies.empty() ? strategies.end() : strategies.end() - 1, std::move(strategy));
  initialized = true;
}

}  // namespace sorvane::tintara::detector

void sorvane::tintara::entries::initDetectorEngine() {
  using namespace sorvane::tintara::detector;
  install_content_strategy(shared_detector(), engine_initialized());
}

char *sorvane::tintara::entries::guessWithDetector(TintaraByteView code) {
  using namespace sorvane::tintara::detector;
  const std::size_t length = code.data != nullptr && code.length > 0 ? static_cast<std::size_t>(code.length) : 0;
  const std::string_view content(code.data, length);
  // The name "-" has no extension, so the content strategy does not turn it away.
  const std::string language = engine_name(shared_model(), shared_detector().language("-", content));
  // The caller owns this copy and releases it with free().
  return ::strndup(language.data(), language.size());
}

char *sorvane::tintara::entries::detector_guess_language(const char *code) {
  initDetectorEngine();
  const TintaraByteView view{code, code != nullptr ? static_cast<int64_t>(std::strlen(code)) : 0,
                             code != nullptr ? static_cast<int64_t>(std::strlen(code)) : 0};
  return entries::guessWithDetector(view);
}
