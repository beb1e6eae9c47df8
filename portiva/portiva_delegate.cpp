#include "portiva/portiva_delegate.hpp"

#include "portiva/portiva_service.hpp"

#include <memory>

namespace sorvane::portiva {

bool PortivaDelegate::shouldAcceptNewConnection(platform::xpc::Listener &,
                                                platform::xpc::Connection &newConnection) {
  // The service decides per call whether it serves the peer's user, so a
  // foreign caller gets an answer (false) rather than a broken connection.
  auto service = std::make_shared<PortivaService>(newConnection.effectiveUserIdentifier());
  newConnection.setExportedInterface(platform::xpc::Interface::withProtocol<PortivaProtocol>());
  newConnection.setExportedObject(service);
  newConnection.resume();
  return true;
}

}  // namespace sorvane::portiva
