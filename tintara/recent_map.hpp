// A map that keeps only its most recently added entries: what the library
// remembers for the life of a process stays bounded however many documents,
// themes and settings a long-running previewer sees.
#pragma once

#include <cstddef>
#include <deque>
#include <map>

namespace sorvane::tintara {

template <typename Key, typename Value>
class RecentMap {
 public:
  explicit RecentMap(std::size_t capacity) : capacity_(capacity) {}

  const Value *find(const Key &key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
  }

  void put(const Key &key, Value value) {
    auto [entry, added] = entries_.insert_or_assign(key, std::move(value));
    if (!added) return;
    order_.push_back(entry);
    if (order_.size() > capacity_) {
      entries_.erase(order_.front());
      order_.pop_front();
    }
  }

 private:
  using Entries = std::map<Key, Value>;
  std::size_t capacity_;
  Entries entries_;
  std::deque<typename Entries::iterator> order_;  // oldest first
};

}  // namespace sorvane::tintara
