#include "platform/workspace/workspace.hpp"

#include <gio/gio.h>

namespace sorvane::platform {

Workspace &Workspace::sharedWorkspace() {
  static Workspace workspace;
  return workspace;
}

bool Workspace::openURL(const std::string &url) {
  // The URL goes to the handler as one argument of its desktop entry's
  // command line; no shell is involved.
  gboolean launched = g_app_info_launch_default_for_uri(url.c_str(), nullptr, nullptr);
  return launched != FALSE;
}

}  // namespace sorvane::platform
