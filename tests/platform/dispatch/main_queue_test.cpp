// Delayed work on the GLib main loop.
#include "platform/dispatch/main_queue.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace sorvane::platform::dispatch {
namespace {

using namespace std::chrono;

void iterateFor(milliseconds time) {
  const auto end = steady_clock::now() + time;
  while (steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
}

TEST(MainQueue, RunsATaskOnceAfterItsDelayAndThenReleasesIt) {
  int runs = 0;
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  const auto start = steady_clock::now();
  steady_clock::time_point ranAt;
  mainQueue().asyncAfter(milliseconds(100), [&runs, &ranAt, held] {
    ++runs;
    ranAt = steady_clock::now();
  });
  held.reset();
  EXPECT_FALSE(watch.expired()) << "the queue holds what the task captured";
  EXPECT_EQ(runs, 0) << "never at once";
  iterateFor(milliseconds(40));
  EXPECT_EQ(runs, 0);
  iterateFor(milliseconds(300));
  EXPECT_EQ(runs, 1);
  EXPECT_GE(ranAt - start, milliseconds(100));
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace sorvane::platform::dispatch
