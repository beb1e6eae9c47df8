#include "platform/filemonitor/file_monitor.hpp"

#include "platform/c_boundary.hpp"
#include "platform/glib_owners.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <optional>
#include <string>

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
  FirstChange first_change = FirstChange::waits;
  GMainContextOwner context;
  std::vector<GObjectOwner<GFileMonitor>> monitors;
  std::vector<std::string> watched;
  // Owned by the context while attached.
  GSource *at_once = nullptr;
  GSource *after_quiet = nullptr;
  // When a change last left the file whole; none yet.
  std::optional<gint64> last_whole_change;

  State(Handler handler_, std::chrono::milliseconds quiet_time, FirstChange first_change_)
      : handler(std::move(handler_)),
        quiet_milliseconds(static_cast<guint>(quiet_time.count())),
        first_change(first_change_),
        context(g_main_context_ref_thread_default()) {}

  ~State() {
    for (const auto &monitor : monitors) {
      g_signal_handlers_disconnect_by_data(monitor.get(), this);
      g_file_monitor_cancel(monitor.get());
    }
    if (at_once != nullptr) g_source_destroy(at_once);
    if (after_quiet != nullptr) g_source_destroy(after_quiet);
  }
  State(const State &) = delete;
  State &operator=(const State &) = delete;

  // A monitor of a file watches its name in the folder, so it goes on
  // through a rename over the file and through its removal.
  void watch(const std::filesystem::path &file) {
    const GObjectOwner<GFile> watched_file(g_file_new_for_path(file.c_str()));
    GObjectOwner<GFileMonitor> monitor(g_file_monitor_file(watched_file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
    if (!monitor) return;
    watched.emplace_back(g_file_peek_path(watched_file.get()));
    g_signal_connect(monitor.get(), "changed", G_CALLBACK(&State::on_event), this);
    monitors.push_back(std::move(monitor));
  }

  static void on_event(GFileMonitor *, GFile *, GFile *other, GFileMonitorEvent event, gpointer data) {
    auto *self = static_cast<State *>(data);
    if (changes_contents(event)) self->changed(self->leaves_file_whole(event, other));
  }

  // A change after which a watched file is whole again: a writer closed it,
  // or a finished file was renamed into its place. A file just created or
  // removed may get its new contents later in the burst.
  bool leaves_file_whole(GFileMonitorEvent event, GFile *other) const {
    if (event == G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT || event == G_FILE_MONITOR_EVENT_MOVED_IN) return true;
    if (event != G_FILE_MONITOR_EVENT_RENAMED || other == nullptr) return false;
    const char *target = g_file_peek_path(other);
    return target != nullptr && std::find(watched.begin(), watched.end(), target) != watched.end();
  }

  void changed(bool whole) {
    const gint64 now = g_get_monotonic_time();
    const bool was_quiet = !last_whole_change || now - *last_whole_change >= gint64{quiet_milliseconds} * 1000;
    if (whole) last_whole_change = now;
    if (first_change == FirstChange::at_once && whole && was_quiet) {
      // What changed before it in the burst is in the file now too.
      drop(after_quiet);
      if (at_once == nullptr) at_once = attach(g_idle_source_new(), &State::fire_at_once);
      return;
    }
    drop(after_quiet);
    after_quiet = attach(g_timeout_source_new(quiet_milliseconds), &State::fire_after_quiet);
  }

  GSource *attach(GSource *source, GSourceFunc callback) {
    g_source_set_callback(source, callback, this, nullptr);
    g_source_attach(source, context.get());
    g_source_unref(source);
    return source;
  }

  static void drop(GSource *&source) {
    if (source != nullptr) g_source_destroy(source);
    source = nullptr;
  }

  static gboolean fire_at_once(gpointer data) {
    static_cast<State *>(data)->at_once = nullptr;
    return fire(data);
  }

  static gboolean fire_after_quiet(gpointer data) {
    static_cast<State *>(data)->after_quiet = nullptr;
    return fire(data);
  }

  static gboolean fire(gpointer data) {
    // The handler may destroy the monitor; nothing of it is touched after.
    at_c_boundary(callback_log(), "A file monitor's handler", [data] {
      Handler handler = static_cast<State *>(data)->handler;
      handler();
    });
    return G_SOURCE_REMOVE;
  }
};

FileMonitor::FileMonitor(const std::vector<std::filesystem::path> &files, Handler handler,
                         std::chrono::milliseconds quiet_time, FirstChange first_change)
    : state_(std::make_unique<State>(std::move(handler), quiet_time, first_change)) {
  for (const auto &file : files) state_->watch(file);
}

FileMonitor::~FileMonitor() = default;

}  // namespace sorvane::platform
