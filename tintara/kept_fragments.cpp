/*
 * Stores coloured fragments under a text key built from definition and code; the settings are not
 * in that key, so settle has to run before lookups whenever they may have changed.
 */
#include "tintara/kept_fragments.hpp"

#include "tintara/memory_bounds.hpp"

namespace sorvane::tintara {

namespace {

// One text for both parts, the definition's length first so that no two pairs give the same key.
std::string key_of(std::string_view definition, std::string_view code) {
  // Definition "ab" with code "c" starts with 2, "a" with "bc" starts with 1; without the length
  // both would be "abc".
  std::string key = std::to_string(definition.size());
  key += '\n';
  key.append(definition);
  key.append(code);
  return key;
}

}  // namespace

KeptFragments::KeptFragments() : fragments_(memory::kKeptFragments) {}

void KeptFragments::settle(const std::string &settings) {
  if (settings == settings_) return;
  clear();
  settings_ = settings;
}

const std::string *KeptFragments::find(std::string_view definition, std::string_view code) const {
  return fragments_.find(key_of(definition, code));
}

std::size_t KeptFragments::touch(std::string_view definition, std::string_view code) {
  const std::string key = key_of(definition, code);
  const std::string *html = fragments_.find(key);
  if (html == nullptr) return 0;
  fragments_.touch(key);
  return key.size() + html->size();
}

std::size_t KeptFragments::cost(std::string_view definition, std::string_view code, std::string_view html) {
  // Must equal key_of's length plus the fragment's, as touch counts it: 120, 30 and 500 bytes cost
  // 3 + 1 + 120 + 30 + 500 = 654.
  return std::to_string(definition.size()).size() + 1 + definition.size() + code.size() + html.size();
}

void KeptFragments::keep(std::string_view definition, std::string_view code, std::string html) {
  // Measured before html is moved from, since its size afterwards is unspecified.
  const std::size_t size = cost(definition, code, html);
  fragments_.put(key_of(definition, code), std::move(html), size);
}

void KeptFragments::clear() { fragments_.clear(); }

KeptFragments &kept_fragments() {
  static KeptFragments *instance = new KeptFragments;  // lives until the process ends
  return *instance;
}

}  // namespace sorvane::tintara
