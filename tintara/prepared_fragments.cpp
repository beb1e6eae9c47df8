// The exported entries of fragments coloured ahead.
#include "tintara/data_dir.hpp"
#include "tintara/definition_file.hpp"
#include "tintara/definition_snapshot.hpp"
#include "tintara/definition_state.hpp"
#include "tintara/entries.hpp"
#include "tintara/fragment_batch.hpp"
#include "tintara/kept_fragments.hpp"
#include "tintara/text.hpp"
#include "tintara/theme_ahead.hpp"
#include "tintara/tintara.h"

#include <system_error>
#include <thread>

namespace {

void prepare(sorvane::tintara::Generator &generator, const HFragment *fragments, size_t count) {
  std::vector<sorvane::tintara::FragmentRequest> requests;
  requests.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    requests.push_back({fragments[i].code != nullptr ? fragments[i].code : "",
                        fragments[i].language != nullptr ? fragments[i].language : ""});
  }
  sorvane::tintara::colour_ahead(generator, requests);
}

// A theme and font in place of the generator's own for as long as this lives.
class ThemeOnTrial {
 public:
  ThemeOnTrial(sorvane::tintara::Generator &generator, std::shared_ptr<const sorvane::tintara::EngineTheme> theme,
               const char *font, const char *font_size)
      : generator_(generator), own_(std::move(generator.theme)), font_(generator.base_font),
        font_size_(generator.base_font_size) {
    generator_.theme = std::move(theme);
    if (font != nullptr) generator_.base_font = font;
    if (font != nullptr && font_size != nullptr) generator_.base_font_size = font_size;
  }
  ~ThemeOnTrial() {
    generator_.theme = std::move(own_);
    generator_.base_font = std::move(font_);
    generator_.base_font_size = std::move(font_size_);
  }
  ThemeOnTrial(const ThemeOnTrial &) = delete;
  ThemeOnTrial &operator=(const ThemeOnTrial &) = delete;

 private:
  sorvane::tintara::Generator &generator_;
  std::shared_ptr<const sorvane::tintara::EngineTheme> own_;
  std::string font_;
  std::string font_size_;
};

// The theme's verdict run beside the colouring runs, rather than before them
// all: a colouring for a theme that does not load fails and keeps nothing.
bool prepare_for_theme(const HFragment *fragments, size_t count, const char *name_or_path, const char *font,
                       const char *font_size) {
  sorvane::tintara::Generator *generator = sorvane::tintara::generator_on_demand();
  if (generator == nullptr) return false;
  std::string path;
  std::shared_ptr<const sorvane::tintara::EngineTheme> theme = sorvane::tintara::theme_to_judge(name_or_path, path);
  if (!theme) return false;
  const ThemeOnTrial trial(*generator, theme, font, font_size);
  std::jthread verdict;
  try {
    verdict = std::jthread([&path, &theme] { sorvane::tintara::judge_theme(path, theme); });
  } catch (const std::system_error &) {
    return false;
  }
  prepare(*generator, fragments, count);
  return true;
}

// The definition is resolved and read afresh: a fragment is served only for
// the text that the definition file holds now.
char *kept_fragment(const char *code, const char *language) {
  sorvane::tintara::KeptFragments &kept = sorvane::tintara::kept_fragments();
  if (kept.empty()) return nullptr;
  kept.settle(sorvane::tintara::fragment_settings(*sorvane::tintara::generator()));
  const std::string_view code_text = code != nullptr ? code : "";
  const std::string_view language_text = language != nullptr ? language : "";
  const sorvane::tintara::Definition resolved =
      sorvane::tintara::resolve_definition(sorvane::tintara::data_dir(), language_text, code_text);
  sorvane::tintara::DefinitionText definition;
  if (resolved.file.empty() || !sorvane::tintara::read_definition(resolved.file, definition)) return nullptr;
  const sorvane::tintara::DefinitionVerdict verdict = sorvane::tintara::definition_states({&definition}, 1).front();
  const sorvane::tintara::DefinitionSnapshot snapshot =
      sorvane::tintara::take_snapshot(resolved.file, definition, verdict);
  if (!snapshot.keepable()) return nullptr;
  const std::string *html = kept.find(snapshot.identity, code_text);
  return html != nullptr ? sorvane::tintara::copy_to_c(*html) : nullptr;
}

}  // namespace

// Colouring ahead only saves formatting calls: whatever goes wrong here, out of
// memory included, leaves the fragments to them.
void sorvane::tintara::entries::highlight_prepare_fragments(const HFragment *fragments, size_t count) {
  if (fragments == nullptr || count == 0 || !sorvane::tintara::batching_enabled()) return;
  try {
    sorvane::tintara::Generator *generator = sorvane::tintara::generator_on_demand();
    if (generator != nullptr) prepare(*generator, fragments, count);
  } catch (const std::exception &) {
    sorvane::tintara::kept_fragments().clear();
  }
}

int sorvane::tintara::entries::highlight_prepare_fragments_for_theme(const HFragment *fragments, size_t count,
                                                                     const char *name_or_path, const char *font,
                                                                     const char *font_size) {
  if (fragments == nullptr || count == 0 || name_or_path == nullptr || !sorvane::tintara::batching_enabled()) return 0;
  try {
    return prepare_for_theme(fragments, count, name_or_path, font, font_size) ? 1 : 0;
  } catch (const std::exception &) {
    sorvane::tintara::kept_fragments().clear();
    return 0;
  }
}

char *sorvane::tintara::entries::highlight_kept_fragment(const char *code, const char *language) {
  if (!sorvane::tintara::batching_enabled() || !sorvane::tintara::generator()) return nullptr;
  try {
    return kept_fragment(code, language);
  } catch (const std::exception &) {
    return nullptr;
  }
}
