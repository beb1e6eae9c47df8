#include "platform/xpc/service_connection.hpp"

#include "platform/xpc/glib_handles.hpp"

namespace sorvane::platform::xpc {

ServiceConnection::ServiceConnection(std::string serviceName, std::string objectPath)
    : serviceName_(std::move(serviceName)), objectPath_(std::move(objectPath)) {}

ServiceConnection::~ServiceConnection() { invalidate(); }

void ServiceConnection::invalidate() {
  if (!bus_) return;
  g_dbus_connection_close_sync(bus_.get(), nullptr, nullptr);
  bus_.reset();
}

void ServiceConnection::fail(const std::string &description) const {
  if (errorHandler_) errorHandler_(description);
}

bool ServiceConnection::ensureConnected() {
  if (bus_ && !g_dbus_connection_is_closed(bus_.get())) return true;
  invalidate();
  ErrorSlot error;
  gchar *address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, error.out());
  if (address == nullptr) {
    fail("no session bus: " + error.message());
    return false;
  }
  bus_.reset(g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, error.out()));
  g_free(address);
  if (!bus_) {
    fail("cannot reach the session bus: " + error.message());
    return false;
  }
  g_dbus_connection_set_exit_on_close(bus_.get(), FALSE);
  return true;
}

GVariantPtr ServiceConnection::call(const std::string &interfaceName, const std::string &method, GVariant *arguments,
                                  const GVariantType *replyType) {
  if (!ensureConnected()) {
    if (arguments != nullptr) g_variant_unref(g_variant_ref_sink(arguments));
    return nullptr;
  }
  ErrorSlot error;
  auto timeout = static_cast<gint>(callTimeout_.count() > 0 ? callTimeout_.count() : 1);
  GVariantPtr reply(g_dbus_connection_call_sync(bus_.get(), serviceName_.c_str(), objectPath_.c_str(),
                                                interfaceName.c_str(), method.c_str(), arguments, replyType,
                                                G_DBUS_CALL_FLAGS_NONE, timeout, nullptr, error.out()));
  if (!reply) fail(error.message());
  return reply;
}

}  // namespace sorvane::platform::xpc
