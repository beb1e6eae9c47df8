// The link launcher over the session bus, and the desktop's URL handler.
#include "preview/launcher_service.hpp"

#include <cstdio>

#ifdef SORVANE_HAVE_PORTIVA_CLIENT
#include "platform/workspace/workspace.hpp"
#include "portiva/portiva_protocol.hpp"
#else
#include <gio/gio.h>
#endif

namespace sorvane::preview {

#ifdef SORVANE_HAVE_PORTIVA_CLIENT

namespace {

void print_received_error(const std::string &description) {
  std::printf("Received error: %s\n", description.c_str());
  std::fflush(stdout);
}

class PortivaLauncher final : public LauncherService {
 public:
  PortivaLauncher() : proxy_(print_received_error) {}
  void open(const std::string &url, OpenReply withReply) override { proxy_.open(url, std::move(withReply)); }

 private:
  portiva::PortivaProxy proxy_;
};

}  // namespace

std::shared_ptr<LauncherService> bindLauncherService() { return std::make_shared<PortivaLauncher>(); }

bool openWithWorkspace(const std::string &url) { return platform::Workspace::sharedWorkspace().openURL(url); }

#else

// Without the bus client no launcher is bound, and links stay unopened.
std::shared_ptr<LauncherService> bindLauncherService() { return nullptr; }

bool openWithWorkspace(const std::string &url) {
  return g_app_info_launch_default_for_uri(url.c_str(), nullptr, nullptr) != FALSE;
}

#endif

}  // namespace sorvane::preview
