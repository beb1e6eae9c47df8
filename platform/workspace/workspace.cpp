#include "platform/workspace/workspace.hpp"

#include <gio/gio.h>

namespace sorvane::platform {

Workspace &Workspace::sharedWorkspace() {
  static Workspace workspace;
  return workspace;
}

bool Workspace::openURL(const std::string &url) {
  GError *error = nullptr;
  // The URL goes to the handler as one argument of its desktop entry's
  // command line; no shell is involved.
  gboolean launched = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return launched != FALSE;
}

}  // namespace sorvane::platform
