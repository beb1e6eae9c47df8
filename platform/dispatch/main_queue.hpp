// Work scheduled to run later on the main thread, between two events of its
// GLib main loop, never in the middle of the caller's own code.
#pragma once

#include <chrono>
#include <functional>

namespace sorvane::platform::dispatch {

using Task = std::function<void()>;

class Queue {
 public:
  virtual ~Queue() = default;
  // The task runs once, no sooner than `delay` from now; the queue holds it
  // (and whatever it captured) until then.
  virtual void asyncAfter(std::chrono::milliseconds delay, Task task) = 0;
};

// The queue of the default GLib main context, which GTK's main loop runs.
Queue &mainQueue();

}  // namespace sorvane::platform::dispatch
