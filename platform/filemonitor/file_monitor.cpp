#include "platform/filemonitor/file_monitor.hpp"

#include "platform/c_boundary.hpp"
#include "platform/glib_owners.hpp"

#include <gio/gio.h>

namespace sorvane::platform {

namespace {

bool changes_contents(GFileMonitorEvent event) {
  switch (event) {
    case G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT:
    case G_FILE_MONITOR_EVENT_CREATED:
    case G_FILE_MONITOR_EVENT_DELETED:
    case G_FILE_MONITOR_EVENT_MOVED:
    case G_FILE_MONITOR_EVENT_RENAMED:
    case G_FILE_MONITOR_EVENT_MOVED_IN:
    case G_FILE_MONITOR_EVENT_MOVED_OUT:
      return true;
    default:
      // CHANGED comes many times per write, some of them held back by GIO for
      // most of a second, and is followed by CHANGES_DONE_HINT when the writer
      // closes the file (GIO makes one up for a writer that keeps it open);
      // attributes are not contents.
      return false;
  }
}

}  // namespace

struct FileMonitor::State {
  Handler handler;
  guint quiet_milliseconds = 0;
  GMainContextOwner context;
  std::vector<GObjectOwner<GFileMonitor>> monitors;
  GSource *pending = nullptr;  // owned by the context while attached

  State(Handler handler_, std::chrono::milliseconds quiet_time)
      : handler(std::move(handler_)),
        quiet_milliseconds(static_cast<guint>(quiet_time.count())),
        context(g_main_context_ref_thread_default()) {}

  ~State() {
    for (const auto &monitor : monitors) {
      g_signal_handlers_disconnect_by_data(monitor.get(), this);
      g_file_monitor_cancel(monitor.get());
    }
    if (pending != nullptr) g_source_destroy(pending);
  }
  State(const State &) = delete;
  State &operator=(const State &) = delete;

  // A monitor of a file watches its name in the folder, so it goes on
  // through a rename over the file and through its removal.
  void watch(const std::filesystem::path &file) {
    const GObjectOwner<GFile> watched(g_file_new_for_path(file.c_str()));
    GObjectOwner<GFileMonitor> monitor(g_file_monitor_file(watched.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
    if (!monitor) return;
    g_signal_connect(monitor.get(), "changed", G_CALLBACK(&State::on_event), this);
    monitors.push_back(std::move(monitor));
  }

  static void on_event(GFileMonitor *, GFile *, GFile *, GFileMonitorEvent event, gpointer data) {
    if (changes_contents(event)) static_cast<State *>(data)->schedule();
  }

  void schedule() {
    if (pending != nullptr) g_source_destroy(pending);
    pending = g_timeout_source_new(quiet_milliseconds);
    g_source_set_callback(pending, &State::fire, this, nullptr);
    g_source_attach(pending, context.get());
    g_source_unref(pending);
  }

  static gboolean fire(gpointer data) {
    auto *self = static_cast<State *>(data);
    self->pending = nullptr;
    // The handler may destroy the monitor; nothing of it is touched after.
    at_c_boundary(callback_log(), "A file monitor's handler", [self] {
      Handler handler = self->handler;
      handler();
    });
    return G_SOURCE_REMOVE;
  }
};

FileMonitor::FileMonitor(const std::vector<std::filesystem::path> &files, Handler handler,
                         std::chrono::milliseconds quiet_time)
    : state_(std::make_unique<State>(std::move(handler), quiet_time)) {
  for (const auto &file : files) state_->watch(file);
}

FileMonitor::~FileMonitor() = default;

}  // namespace sorvane::platform
