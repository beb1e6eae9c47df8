/*
 * Passes a client's call to the exported object only when the connection is resumed, has both
 * interface and object, and the call names that interface.
 */
#include "platform/xpc/connection.hpp"

namespace sorvane::platform::xpc {

const Interface *Connection::served_interface() const {
  if (!resumed_ || !exported_interface_ || !exported_object_) return nullptr;
  return &*exported_interface_;
}

void Connection::handle(const std::string &interface_name, const std::string &method, GVariant *parameters,
                        Reply reply) const {
  const Interface *interface = served_interface();
  if (interface == nullptr || interface->name() != interface_name) {
    reply.return_error("org.freedesktop.DBus.Error.UnknownInterface", "This connection exports no such interface");
    return;
  }
  // served_interface() has already checked the object; the moved reply is now dispatch's to
  // answer.
  interface->dispatch(*exported_object_, method, parameters, std::move(reply));
}

}  // namespace sorvane::platform::xpc
