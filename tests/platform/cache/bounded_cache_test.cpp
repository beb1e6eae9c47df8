// The one bounded cache: the oldest entries go first, a touched entry counts
// as new, an entry that alone passes the budget is not kept, and a value put
// again under its key replaces the old one without counting twice.
#include "platform/bounded_cache.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cache = sorvane::platform::BoundedCache<std::string, int>;

std::vector<std::string> keys(const Cache &cache) {
  std::vector<std::string> out;
  cache.for_each([&](const std::string &key, int) { out.push_back(key); });
  return out;
}

TEST(BoundedCache, OldestGoFirstWithinTheBudget) {
  Cache cache(10);
  cache.put("a", 1, 4);
  cache.put("b", 2, 4);
  EXPECT_TRUE(cache.touch(std::string("a")));
  cache.put("c", 3, 4);  // b is now the oldest
  EXPECT_EQ(keys(cache), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(cache.cost(), 8u);
  EXPECT_FALSE(cache.put("huge", 4, 11));
  EXPECT_EQ(cache.find(std::string("huge")), nullptr);
  EXPECT_EQ(cache.cost(), 8u) << "an entry beyond the budget pushes nothing out";
  cache.put("a", 5, 2);
  ASSERT_NE(cache.find(std::string("a")), nullptr);
  EXPECT_EQ(*cache.find(std::string("a")), 5);
  EXPECT_EQ(cache.cost(), 6u);
  EXPECT_EQ(keys(cache), (std::vector<std::string>{"c", "a"}));
  cache.clear();
  EXPECT_TRUE(cache.empty());
  EXPECT_EQ(cache.cost(), 0u);
}

}  // namespace
