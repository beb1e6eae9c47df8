#include "platform/dispatch/main_queue.hpp"

#include "platform/c_boundary.hpp"

#include <glib.h>

#include <memory>

namespace sorvane::platform::dispatch {

namespace {

gboolean run_once(gpointer data) {
  at_c_boundary(callback_log(), "A task of the main queue", [data] { (*static_cast<Task *>(data))(); });
  return G_SOURCE_REMOVE;
}

void release(gpointer data) { delete static_cast<Task *>(data); }

class GLibMainQueue final : public Queue {
 public:
  void asyncAfter(std::chrono::milliseconds delay, Task task) override {
    auto owned = std::make_unique<Task>(std::move(task));
    // The source owns the task from here and frees it after its one run.
    g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run_once, owned.release(), release);
  }
};

}  // namespace

Queue &mainQueue() {
  static GLibMainQueue queue;
  return queue;
}

}  // namespace sorvane::platform::dispatch
