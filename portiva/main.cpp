// portiva: opens URLs with the user's default handlers on behalf of the
// sandboxed preview. The session bus starts it on the first call and it ends
// itself after a while without calls.
#include "platform/xpc/listener.hpp"
#include "portiva/idle_timeout.hpp"
#include "portiva/portiva_delegate.hpp"
#include "portiva/portiva_protocol.hpp"

namespace {

sorvane::portiva::PortivaDelegate delegate;

}  // namespace

int main() {
  using sorvane::platform::xpc::Listener;
  static std::unique_ptr<Listener> listener =
      Listener::serviceListener(sorvane::portiva::kPortivaServiceName, sorvane::portiva::kPortivaObjectPath);
  listener->setDelegate(&delegate);
  listener->set_idle_timeout(sorvane::portiva::idle_timeout());
  return listener->resume() ? 0 : 1;
}
