// Opening a URL with the application the user has chosen for its scheme,
// through GIO's lookup of desktop entries and mimeapps.list.
#pragma once

#include <string>

namespace sorvane::platform {

class Workspace {
 public:
  static Workspace &sharedWorkspace();

  // Starts the handler and returns without waiting for it; false when no
  // handler is registered for the URL or it could not be started.
  bool openURL(const std::string &url);
};

}  // namespace sorvane::platform
