#include "platform/notification/notification_center.hpp"

#include "platform/defaults/user_defaults.hpp"
#include "platform/glib_owners.hpp"

#include <gio/gio.h>

namespace sorvane::platform {

namespace {

constexpr std::string_view kSettingsChangedSuffix = "-settings-changed";

bool announces_content_change(GFileMonitorEvent event) {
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
      // CHANGED comes many times per write and is followed by CHANGES_DONE_HINT
      // when the writer closes the file; attributes are not contents.
      return false;
  }
}

}  // namespace

// One registration: a monitor of the carrying file whose events arrive in the
// registering thread's main context, and a short timer there that folds a
// burst of events into one call of the handler.
struct DistributedNotificationCenter::Registration {
  const void *observer = nullptr;
  Handler handler;
  GMainContextOwner context;
  GObjectOwner<GFileMonitor> monitor;
  GSource *pending = nullptr;  // owned by the context while attached

  Registration(const void *observer_, Handler handler_)
      : observer(observer_), handler(std::move(handler_)), context(g_main_context_ref_thread_default()) {}

  ~Registration() {
    if (monitor) {
      g_signal_handlers_disconnect_by_data(monitor.get(), this);
      g_file_monitor_cancel(monitor.get());
    }
    if (pending != nullptr) g_source_destroy(pending);
  }
  Registration(const Registration &) = delete;
  Registration &operator=(const Registration &) = delete;

  void watch(const std::filesystem::path &file) {
    const GObjectOwner<GFile> carrier(g_file_new_for_path(file.c_str()));
    monitor.reset(g_file_monitor_file(carrier.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
    if (monitor) g_signal_connect(monitor.get(), "changed", G_CALLBACK(&Registration::on_event), this);
  }

  static void on_event(GFileMonitor *, GFile *, GFile *, GFileMonitorEvent event, gpointer data) {
    if (announces_content_change(event)) static_cast<Registration *>(data)->schedule();
  }

  void schedule() {
    if (pending != nullptr) g_source_destroy(pending);
    pending = g_timeout_source_new(kCoalescingMilliseconds);
    g_source_set_callback(pending, &Registration::fire, this, nullptr);
    g_source_attach(pending, context.get());
    g_source_unref(pending);
  }

  static gboolean fire(gpointer data) {
    auto *self = static_cast<Registration *>(data);
    self->pending = nullptr;
    // The handler may end this registration; nothing of it is touched after.
    Handler handler = self->handler;
    handler();
    return G_SOURCE_REMOVE;
  }
};

DistributedNotificationCenter &DistributedNotificationCenter::defaultCenter() {
  // Never destroyed: objects that outlive main (a process-wide settings
  // object) still end their registrations while the process exits.
  static DistributedNotificationCenter *center = new DistributedNotificationCenter;
  return *center;
}

DistributedNotificationCenter::DistributedNotificationCenter() = default;
DistributedNotificationCenter::~DistributedNotificationCenter() = default;

std::optional<std::filesystem::path> DistributedNotificationCenter::carrierFile(std::string_view name) {
  if (!name.ends_with(kSettingsChangedSuffix)) return std::nullopt;
  return UserDefaults::persistentDomainPath(name.substr(0, name.size() - kSettingsChangedSuffix.size()));
}

void DistributedNotificationCenter::addObserver(const void *observer, std::string_view name, Handler handler) {
  auto registration = std::make_unique<Registration>(observer, std::move(handler));
  if (const auto file = carrierFile(name)) registration->watch(*file);
  std::lock_guard lock(mutex_);
  registrations_.push_back(std::move(registration));
}

void DistributedNotificationCenter::removeObserver(const void *observer) {
  std::vector<std::unique_ptr<Registration>> ended;
  {
    std::lock_guard lock(mutex_);
    for (auto it = registrations_.begin(); it != registrations_.end();) {
      if ((*it)->observer == observer) {
        ended.push_back(std::move(*it));
        it = registrations_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Destroyed outside the lock: a handler running now may register again.
}

void DistributedNotificationCenter::postNotificationName(std::string_view) {}

std::size_t DistributedNotificationCenter::registrationCount(const void *observer) const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto &registration : registrations_) count += registration->observer == observer ? 1 : 0;
  return count;
}

}  // namespace sorvane::platform
