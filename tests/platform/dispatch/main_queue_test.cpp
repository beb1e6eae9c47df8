// Delayed work on the GLib main loop.
#include "platform/dispatch/main_queue.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace sorvane::platform::dispatch {
namespace {

using namespace std::chrono;

// Iterates without blocking, so the time limit holds even when no event arrives.
void iterate_for(milliseconds time) {
  const auto end = steady_clock::now() + time;
  while (steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
}

TEST(MainQueue, RunsATaskOnceAfterItsDelayAndThenReleasesIt) {
  int runs = 0;
  // `watch` shows when the queue destroys the task: after `held.reset()` below, the copy inside
  // the task is the only owner left.
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  const auto start = steady_clock::now();
  steady_clock::time_point ran_at;
  mainQueue().asyncAfter(milliseconds(100), [&runs, &ran_at, held] {
    ++runs;
    ran_at = steady_clock::now();
  });
  held.reset();
  EXPECT_FALSE(watch.expired()) << "the queue holds what the task captured";
  EXPECT_EQ(runs, 0) << "never at once";
  iterate_for(milliseconds(40));
  EXPECT_EQ(runs, 0);
  // Runs well past the 100 ms delay, to about 340 ms in all, so that a task wrongly repeating
  // would be counted again.
  iterate_for(milliseconds(300));
  EXPECT_EQ(runs, 1);
  EXPECT_GE(ran_at - start, milliseconds(100));
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace sorvane::platform::dispatch
