#include "tintara/kept_fragments.hpp"

namespace tintara {

void KeptFragments::settle(const std::string &settings) {
  if (settings == settings_) return;
  clear();
  settings_ = settings;
}

const std::string *KeptFragments::find(const std::string &definition, const std::string &code) const {
  auto found = fragments_.find({definition, code});
  return found == fragments_.end() ? nullptr : &found->second;
}

void KeptFragments::keep(const std::string &definition, const std::string &code, std::string html) {
  const std::size_t size = definition.size() + code.size() + html.size();
  if (size > kMemoryBound) return;
  if (bytes_ + size > kMemoryBound) {
    fragments_.clear();
    bytes_ = 0;
  }
  auto [at, added] = fragments_.try_emplace({definition, code}, std::move(html));
  if (added) bytes_ += size;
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
  if (resolution_bytes_ + size > kMemoryBound) return;
  if (resolutions_.try_emplace({language, code}, definition).second) resolution_bytes_ += size;
}

const std::string *KeptFragments::resolution(const std::string &language, const std::string &code) const {
  auto found = resolutions_.find({language, code});
  return found == resolutions_.end() ? nullptr : &found->second;
}

KeptFragments &kept_fragments() {
  static KeptFragments *instance = new KeptFragments;  // lives until the process ends
  return *instance;
}

}  // namespace tintara
