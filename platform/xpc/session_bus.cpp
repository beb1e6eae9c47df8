/*
 * Looks up the session bus's address and opens a new connection there, describing in `failure`
 * whichever of the two steps failed.
 */
#include "platform/xpc/session_bus.hpp"

namespace sorvane::platform::xpc {

GObjectOwner<GDBusConnection> open_private_session_bus(std::string &failure) {
  GErrorOwner error;
  GTextOwner address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, GErrorOut(error)));
  if (!address) {
    failure = "no session bus: " + error_message(error);
    return nullptr;
  }
  // The message bus flag makes GDBus register with the bus and obtain a unique name; without it
  // the connection would be a bare peer link.
  GObjectOwner<GDBusConnection> bus(g_dbus_connection_new_for_address_sync(
      address.get(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, GErrorOut(error)));
  if (!bus) {
    failure = "cannot reach the session bus: " + error_message(error);
    return nullptr;
  }
  g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
  return bus;
}

}  // namespace sorvane::platform::xpc
