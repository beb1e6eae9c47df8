#include "platform/xpc/connection.hpp"

namespace sorvane::platform::xpc {

const Interface *Connection::servedInterface() const {
  if (!resumed_ || !exportedInterface_ || !exportedObject_) return nullptr;
  return &*exportedInterface_;
}

void Connection::handle(const std::string &interfaceName, const std::string &method, GVariant *parameters,
                        Reply reply) const {
  const Interface *interface = servedInterface();
  if (interface == nullptr || interface->name() != interfaceName) {
    reply.returnError("org.freedesktop.DBus.Error.UnknownInterface", "This connection exports no such interface");
    return;
  }
  interface->dispatch(*exportedObject_, method, parameters, std::move(reply));
}

}  // namespace sorvane::platform::xpc
