// A connection of its own to the session bus, never the process's shared
// one: each holder has its own peer name, so a listener and the clients in
// the same process stay apart, and closing it touches no one else.
#pragma once

#include "platform/glib_owners.hpp"

#include <gio/gio.h>

#include <string>

namespace sorvane::platform::xpc {

// The open connection, which does not end the process when the bus closes
// it; none when there is no session bus or it cannot be reached, with the
// reason in `failure`.
GObjectOwner<GDBusConnection> open_private_session_bus(std::string &failure);

}  // namespace sorvane::platform::xpc
