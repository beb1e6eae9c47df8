// Accepts every connection the bus delivers and exports a new PortivaService
// on it.
#pragma once

#include "platform/xpc/listener.hpp"

namespace sorvane::portiva {

class PortivaDelegate : public platform::xpc::ListenerDelegate {
 public:
  bool shouldAcceptNewConnection(platform::xpc::Listener &listener,
                                 platform::xpc::Connection &newConnection) override;
};

}  // namespace sorvane::portiva
