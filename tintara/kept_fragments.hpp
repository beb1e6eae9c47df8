// Fragments coloured ahead of their formatting calls, each kept under its
// code and the identity of its language definition, all of them for one set
// of generator settings. The memory they hold is bounded: when a fragment
// would go beyond the bound, the older ones are dropped.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace tintara {

class KeptFragments {
 public:
  static constexpr std::size_t kMemoryBound = 64u << 20;

  // Drops every fragment when the settings are not those they were made with.
  void settle(const std::string &settings);
  const std::string *find(const std::string &definition, const std::string &code) const;
  void keep(const std::string &definition, const std::string &code, std::string html);
  void clear();
  std::size_t bytes() const { return bytes_; }

  // The definitions that the fragments of the last colouring ahead resolved
  // to, by language name and code: the formatting calls of the same document
  // follow at once and need not resolve them again.
  void start_resolutions();
  void remember_resolution(const std::string &language, const std::string &code, const std::string &definition);
  const std::string *resolution(const std::string &language, const std::string &code) const;

 private:
  std::string settings_;
  std::map<std::pair<std::string, std::string>, std::string> fragments_;
  std::size_t bytes_ = 0;
  std::map<std::pair<std::string, std::string>, std::string> resolutions_;
  std::size_t resolution_bytes_ = 0;
};

KeptFragments &kept_fragments();

}  // namespace tintara
