// The link launcher over the session bus, and the desktop's URL handler.
#include "preview/launcher_service.hpp"

#include <cstdio>

#include "platform/workspace/workspace.hpp"
#include "portiva/portiva_protocol.hpp"

namespace sorvane::preview {

namespace {

// Flushed at once, because standard output to a pipe or file is otherwise held back in a buffer.
void print_received_error(const std::string &description) {
  std::printf("Received error: %s\n", description.c_str());
  std::fflush(stdout);
}

// Fits the bus proxy to the LauncherService interface. The proxy is given print_received_error
// when it is built, so errors are printed there and not passed to the caller of open.
class PortivaLauncher final : public LauncherService {
 public:
  PortivaLauncher() : proxy_(print_received_error) {}
  void open(const std::string &url, OpenReply withReply) override { proxy_.open(url, std::move(withReply)); }

 private:
  portiva::PortivaProxy proxy_;
};

}  // namespace

// Each call makes a separate proxy.
std::shared_ptr<LauncherService> bind_launcher_service() { return std::make_shared<PortivaLauncher>(); }

bool open_with_workspace(const std::string &url) { return platform::Workspace::sharedWorkspace().openURL(url); }

}  // namespace sorvane::preview
