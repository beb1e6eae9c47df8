// Fragments coloured ahead of their formatting calls, each kept under its
// code and the identity of the definition texts the engine was given (a
// DefinitionSnapshot's), all of them for one set of generator settings,
// within the memory bound of memory_bounds.hpp (the oldest go first).
#pragma once

#include "platform/bounded_cache.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane::tintara {

class KeptFragments {
 public:
  KeptFragments();

  // Drops every fragment when the settings are not those they were made with.
  void settle(const std::string &settings);
  const std::string *find(std::string_view definition, std::string_view code) const;
  // Makes a kept fragment the newest; its cost in bytes, 0 when there is none.
  std::size_t touch(std::string_view definition, std::string_view code);
  // The bytes a fragment costs among the kept ones.
  static std::size_t cost(std::string_view definition, std::string_view code, std::string_view html);
  void keep(std::string_view definition, std::string_view code, std::string html);
  void clear();
  bool empty() const { return fragments_.empty(); }
  std::size_t budget() const { return fragments_.budget(); }

 private:
  std::string settings_;
  platform::BoundedCache<std::string, std::string> fragments_;  // definition identity and code: fragment
};

KeptFragments &kept_fragments();

}  // namespace sorvane::tintara
