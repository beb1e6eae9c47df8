// Reloading the options when the stored settings change.
#include "rendering/settings.hpp"

#include "platform/notification/notification_center.hpp"

namespace sorvane {

void Settings::startMonitorChange() {
  isMonitoring = true;
  stopMonitoringAtEnd_ = [](Settings &settings) { settings.stopMonitorChange(); };
  // The callback captures this object by address, so the registration must end before the object
  // is destroyed.
  platform::DistributedNotificationCenter::defaultCenter().addObserver(this, SorvaneSettingsUpdated,
                                                                       [this] { handleSettingsChanged(); });
}

void Settings::stopMonitorChange() {
  // An object that never started monitoring returns here without touching the notification center.
  if (!isMonitoring) return;
  platform::DistributedNotificationCenter::defaultCenter().removeObserver(this);
}

void Settings::handleSettingsChanged() { initFromDefaults(); }

}  // namespace sorvane
