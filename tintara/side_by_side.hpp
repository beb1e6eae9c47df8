// Work shared out over threads: each thread takes the next item until none is
// left, so that a long item does not hold up the others.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace sorvane::tintara {

// Calls `work(i)` once for every i below `count`, on at most `workers`
// threads, the calling one among them, and returns when every call has. When
// fewer threads can be made than wished for, those made share the items.
// `work` must not throw: on a thread of its own an exception ends the process,
// so each item catches what it can fail with and records the failure.
template <typename Work>
void for_each_side_by_side(std::size_t count, std::size_t workers, Work work) {
  static_assert(std::is_nothrow_invocable_v<Work &, std::size_t>, "an item records its failure instead of throwing");
  std::atomic<std::size_t> next{0};
  auto take = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::jthread> threads;
  try {
    for (std::size_t i = 1; i < std::min(workers, count); ++i) threads.emplace_back(take);
  } catch (const std::system_error &) {
    // The threads made share the items.
  }
  take();
}

}  // namespace sorvane::tintara
