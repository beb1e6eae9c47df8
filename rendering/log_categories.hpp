// The log handles of the application code, one per area, all under the
// product's bundle identifier. Each is made on its first read and then lives
// for the whole process, so a program creates only the ones it uses.
#pragma once

#include "platform/log/log.hpp"

#include <string>

namespace sorvane::rendering {

class OSLog {
 public:
  static const platform::log::Handle &quickLookExtension();  // "Quick Look Extension"
  static const platform::log::Handle &cli();                 // "Command Line Tool"
  static const platform::log::Handle &tintaraExtension();    // "Tintara"
  static const platform::log::Handle &rendering();           // "Rendering"

 private:
  static const std::string &subsystem();
};

}  // namespace sorvane::rendering
