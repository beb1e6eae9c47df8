// The exported entries of fragments coloured ahead.
#include "tintara/data_dir.hpp"
#include "tintara/definition_file.hpp"
#include "tintara/definition_snapshot.hpp"
#include "tintara/definition_state.hpp"
#include "tintara/entries.hpp"
#include "tintara/fragment_batch.hpp"
#include "tintara/kept_fragments.hpp"
#include "tintara/text.hpp"
#include "tintara/tintara.h"

namespace {

void prepare(const HFragment *fragments, size_t count) {
  sorvane::tintara::Generator *generator = sorvane::tintara::generator_on_demand();
  if (generator == nullptr) return;
  std::vector<sorvane::tintara::FragmentRequest> requests;
  requests.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // A null code or language becomes "", here and in kept_fragment alike, so that both sides name
    // such a fragment by the same text.
    requests.push_back({fragments[i].code != nullptr ? fragments[i].code : "",
                        fragments[i].language != nullptr ? fragments[i].language : ""});
  }
  sorvane::tintara::colour_ahead(*generator, requests);
}

// The definition is resolved and read afresh: a fragment is served only for
// the text that the definition file holds now.
char *kept_fragment(const char *code, const char *language) {
  sorvane::tintara::KeptFragments &kept = sorvane::tintara::kept_fragments();
  // Asked first, so that with nothing kept a call neither resolves nor reads a definition.
  if (kept.empty()) return nullptr;
  // The generator is dereferenced unchecked: highlight_kept_fragment has already returned when
  // there is none. The settings are handed over before the lookup below, which must answer for the
  // current ones.
  kept.settle(sorvane::tintara::fragment_settings(*sorvane::tintara::generator()));
  const std::string_view code_text = code != nullptr ? code : "";
  const std::string_view language_text = language != nullptr ? language : "";
  const sorvane::tintara::Definition resolved =
      sorvane::tintara::resolve_definition(sorvane::tintara::data_dir(), language_text, code_text);
  sorvane::tintara::DefinitionText definition;
  if (resolved.file.empty() || !sorvane::tintara::read_definition(resolved.file, definition)) return nullptr;
  // A list of one definition goes in, so its verdict is the front one.
  const sorvane::tintara::DefinitionVerdict verdict = sorvane::tintara::definition_states({&definition}, 1).front();
  const sorvane::tintara::DefinitionSnapshot snapshot =
      sorvane::tintara::take_snapshot(resolved.file, definition, verdict);
  if (!snapshot.keepable()) return nullptr;
  // The lookup needs the definition's identity as well as the code, so the same code under another
  // definition identity is a different fragment.
  const std::string *html = kept.find(snapshot.identity, code_text);
  // The caller gets a malloc'd copy to free, while the kept text stays with its owner. NULL can
  // mean not kept or out of memory.
  return html != nullptr ? sorvane::tintara::copy_to_c(*html) : nullptr;
}

}  // namespace

// Colouring ahead only saves formatting calls: whatever goes wrong here, out of
// memory included, leaves the fragments to them.
void sorvane::tintara::entries::highlight_prepare_fragments(const HFragment *fragments, size_t count) {
  if (fragments == nullptr || count == 0 || !sorvane::tintara::batching_enabled()) return;
  try {
    prepare(fragments, count);
  } catch (const std::exception &) {
    // The failure may have come halfway through, so everything kept is dropped, fragments from
    // earlier calls included.
    sorvane::tintara::kept_fragments().clear();
  }
}

char *sorvane::tintara::entries::highlight_kept_fragment(const char *code, const char *language) {
  if (!sorvane::tintara::batching_enabled() || !sorvane::tintara::generator()) return nullptr;
  try {
    return kept_fragment(code, language);
  } catch (const std::exception &) {
    // A failure looks the same to the caller as a fragment that is not kept.
    return nullptr;
  }
}
