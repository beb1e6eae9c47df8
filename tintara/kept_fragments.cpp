/*
 * Stores coloured fragments in a two-level table, and beside it a second table from language name
 * and code to a definition identity. settle has to run before fragments are looked up or added, so
 * that those of other settings are gone. Each table counts its own bytes against the same limit.
 */
#include "tintara/kept_fragments.hpp"

namespace sorvane::tintara {

// The pointer leads into the table and lasts until the entry is cleared, which a later keep may
// do.
const std::string *KeptFragments::lookup(const Table &table, std::string_view outer, std::string_view code) {
  auto group = table.find(outer);
  if (group == table.end()) return nullptr;
  auto found = group->second.find(code);
  return found == group->second.end() ? nullptr : &found->second;
}

void KeptFragments::settle(const std::string &settings) {
  if (settings == settings_) return;
  clear();
  settings_ = settings;
}

const std::string *KeptFragments::find(std::string_view definition, std::string_view code) const {
  return lookup(fragments_, definition, code);
}

void KeptFragments::keep(const std::string &definition, const std::string &code, std::string html) {
  const std::size_t size = definition.size() + code.size() + html.size();
  // Tested before the clearing below, so that one oversized fragment does not empty the table for
  // nothing.
  if (size > kMemoryBound) return;
  // With 60 MiB held, a 5 MiB fragment would make 65, so the table is emptied and the count
  // restarts at 5.
  if (bytes_ + size > kMemoryBound) {
    fragments_.clear();
    bytes_ = 0;
  }
  // A repeated code keeps its first fragment and must not be counted twice.
  if (fragments_[definition].try_emplace(code, std::move(html)).second) bytes_ += size;
}

void KeptFragments::clear() {
  fragments_.clear();
  bytes_ = 0;
  start_resolutions();
}

void KeptFragments::start_resolutions() {
  resolutions_.clear();
  resolution_bytes_ = 0;
}

void KeptFragments::remember_resolution(const std::string &language, const std::string &code,
                                        const std::string &definition) {
  const std::size_t size = language.size() + code.size() + definition.size();
  // An entry that would pass the limit is left out and the earlier ones stay, so resolution can
  // give null for it.
  if (resolution_bytes_ + size > kMemoryBound) return;
  if (resolutions_[language].try_emplace(code, definition).second) resolution_bytes_ += size;
}

const std::string *KeptFragments::resolution(std::string_view language, std::string_view code) const {
  return lookup(resolutions_, language, code);
}

KeptFragments &kept_fragments() {
  static KeptFragments *instance = new KeptFragments;  // lives until the process ends
  return *instance;
}

}  // namespace sorvane::tintara
