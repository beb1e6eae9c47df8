// The two users of the settings-change notification: the reset to factory
// values (the only writer of the stored settings) announces one, and change
// monitoring reloads on each. Kept apart so that programs that do neither
// link no notification code.
#include "rendering/settings.hpp"

#include "platform/defaults/user_defaults.hpp"
#include "platform/notification/notification_center.hpp"

namespace sorvane::rendering {

bool Settings::resetToFactory() {
  platform::UserDefaults defaults;
  defaults.setPersistentDomain(platform::DefaultsDomain(), Domain);
  if (!defaults.synchronize()) return false;
  // The built-in values, not a reload: the file just written may already have
  // been replaced by another writer.
  SettingsOptions factory;
  factory.useLegacyPreview = useLegacyPreview;  // never stored, so never reset
  static_cast<SettingsOptions &>(*this) = factory;
  platform::DistributedNotificationCenter::defaultCenter().postNotificationName(SorvaneSettingsUpdated);
  return true;
}

void Settings::startMonitorChange() {
  isMonitoring = true;
  stop_monitoring_at_end_ = [](Settings &settings) { settings.stopMonitorChange(); };
  platform::DistributedNotificationCenter::defaultCenter().addObserver(this, SorvaneSettingsUpdated,
                                                                       [this] { handleSettingsChanged(); });
}

void Settings::stopMonitorChange() {
  if (!isMonitoring) return;
  platform::DistributedNotificationCenter::defaultCenter().removeObserver(this);
}

void Settings::handleSettingsChanged() {
  initFromDefaults();
  // A copy: an observer may remove itself, or another one, while it runs.
  const auto observers = reload_observers_;
  for (const auto &[observer, handler] : observers) handler();
}

void Settings::add_reload_observer(const void *observer, std::function<void()> handler) {
  remove_reload_observer(observer);
  reload_observers_.emplace_back(observer, std::move(handler));
}

void Settings::remove_reload_observer(const void *observer) {
  std::erase_if(reload_observers_, [observer](const auto &entry) { return entry.first == observer; });
}

}  // namespace sorvane::rendering
