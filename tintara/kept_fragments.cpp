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
}

KeptFragments &kept_fragments() {
  static KeptFragments *instance = new KeptFragments;  // lives until the process ends
  return *instance;
}

}  // namespace tintara
