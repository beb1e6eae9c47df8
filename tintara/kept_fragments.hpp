// Fragments coloured ahead of their formatting calls, each kept under its
// code and the identity of its language definition, all of them for one set
// of generator settings. The memory they hold is bounded: when a fragment
// would go beyond the bound, the ones kept so far are dropped.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sorvane::tintara {

class KeptFragments {
 public:
  static constexpr std::size_t kMemoryBound = 64u << 20;

  // Drops every fragment when the settings are not those they were made with.
  void settle(const std::string &settings);
  const std::string *find(std::string_view definition, std::string_view code) const;
  void keep(const std::string &definition, const std::string &code, std::string html);
  void clear();
  std::size_t bytes() const { return bytes_; }

  // The definitions that the fragments of the last colouring ahead resolved
  // to, by language name and code: the formatting calls of the same document
  // follow at once and need not resolve them again.
  void start_resolutions();
  void remember_resolution(const std::string &language, const std::string &code, const std::string &definition);
  const std::string *resolution(std::string_view language, std::string_view code) const;

 private:
  // Outer key, then code, to the value; looked up without copying the code.
  using Table = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;
  static const std::string *lookup(const Table &table, std::string_view outer, std::string_view code);

  std::string settings_;
  Table fragments_;  // definition identity, code: fragment
  std::size_t bytes_ = 0;
  Table resolutions_;  // language name, code: definition identity
  std::size_t resolution_bytes_ = 0;
};

KeptFragments &kept_fragments();

}  // namespace sorvane::tintara
