// The reset to factory values: the only writer of the stored settings, kept
// apart so that programs that never reset link no notification code.
#include "rendering/settings.hpp"

#include "platform/defaults/user_defaults.hpp"
#include "platform/notification/notification_center.hpp"

namespace sorvane {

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

}  // namespace sorvane
