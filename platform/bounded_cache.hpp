// What a long-running process remembers, bounded: each entry is given a cost
// (its bytes, or 1 to bound a count), and once the costs would pass the
// budget the oldest entries go first. An entry that alone passes the budget
// is not kept.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <utility>

namespace sorvane::platform {

template <typename Key, typename Value, typename Compare = std::less<>>
class BoundedCache {
 public:
  explicit BoundedCache(std::size_t budget) : budget_(budget) {}

  template <typename Probe>
  const Value *find(const Probe &key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second.value;
  }

  // Makes the entry the newest, so that it is the last to go; false when there is none.
  template <typename Probe>
  bool touch(const Probe &key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return false;
    order_.splice(order_.end(), order_, found->second.place);
    return true;
  }

  // Keeps the value as the newest entry, in place of any under the same key.
  bool put(Key key, Value value, std::size_t cost) {
    if (auto found = entries_.find(key); found != entries_.end()) remove(found);
    if (cost > budget_) return false;
    while (cost_ + cost > budget_ && !order_.empty()) remove(order_.front());
    auto [entry, added] = entries_.try_emplace(std::move(key), Entry{std::move(value), cost, {}});
    entry->second.place = order_.insert(order_.end(), entry);
    cost_ += cost;
    return added;
  }

  void clear() {
    entries_.clear();
    order_.clear();
    cost_ = 0;
  }

  // Oldest first.
  template <typename Visit>
  void for_each(Visit visit) const {
    for (const auto &entry : order_) visit(entry->first, entry->second.value);
  }

  std::size_t cost() const { return cost_; }
  std::size_t budget() const { return budget_; }
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry;
  using Entries = std::map<Key, Entry, Compare>;
  struct Entry {
    Value value;
    std::size_t cost = 0;
    typename std::list<typename Entries::iterator>::iterator place;
  };

  void remove(typename Entries::iterator entry) {
    cost_ -= entry->second.cost;
    order_.erase(entry->second.place);
    entries_.erase(entry);
  }

  std::size_t budget_;
  std::size_t cost_ = 0;
  Entries entries_;
  std::list<typename Entries::iterator> order_;  // oldest first
};

}  // namespace sorvane::platform
