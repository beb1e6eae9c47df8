#include "platform/notification/notification_center.hpp"

#include "platform/defaults/user_defaults.hpp"
#include "platform/filemonitor/file_monitor.hpp"

#include <chrono>

namespace sorvane::platform {

namespace {

constexpr std::string_view kSettingsChangedSuffix = "-settings-changed";

}  // namespace

// One registration: a monitor of the carrying file, whose handler runs in the
// registering thread's main context once a burst of changes is over.
struct DistributedNotificationCenter::Registration {
  const void *observer = nullptr;
  std::unique_ptr<FileMonitor> monitor;
};

DistributedNotificationCenter &DistributedNotificationCenter::defaultCenter() {
  // Never destroyed: objects that outlive main (a process-wide settings
  // object) still end their registrations while the process exits.
  static DistributedNotificationCenter *center = new DistributedNotificationCenter;
  return *center;
}

DistributedNotificationCenter::DistributedNotificationCenter() = default;
DistributedNotificationCenter::~DistributedNotificationCenter() = default;

std::optional<std::filesystem::path> DistributedNotificationCenter::carrier_file(std::string_view name) {
  if (!name.ends_with(kSettingsChangedSuffix)) return std::nullopt;
  return UserDefaults::persistent_domain_path(name.substr(0, name.size() - kSettingsChangedSuffix.size()));
}

void DistributedNotificationCenter::addObserver(const void *observer, std::string_view name, Handler handler) {
  auto registration = std::make_unique<Registration>();
  registration->observer = observer;
  if (const auto file = carrier_file(name)) {
    registration->monitor = std::make_unique<FileMonitor>(std::vector{*file}, std::move(handler),
                                                          std::chrono::milliseconds{kCoalescingMilliseconds});
  }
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

std::size_t DistributedNotificationCenter::registration_count(const void *observer) const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto &registration : registrations_) count += registration->observer == observer ? 1 : 0;
  return count;
}

}  // namespace sorvane::platform
