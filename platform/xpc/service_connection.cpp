#include "platform/xpc/service_connection.hpp"

#include "platform/xpc/glib_handles.hpp"
#include "platform/xpc/session_bus.hpp"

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
  std::string failure;
  bus_ = openPrivateSessionBus(failure);
  if (!bus_) {
    fail(failure);
    return false;
  }
  return true;
}

GVariantOwner ServiceConnection::call(const std::string &interfaceName, const std::string &method, GVariant *arguments,
                                  const GVariantType *replyType) {
  if (!ensureConnected()) {
    if (arguments != nullptr) g_variant_unref(g_variant_ref_sink(arguments));
    return nullptr;
  }
  ErrorSlot error;
  auto timeout = static_cast<gint>(callTimeout_.count() > 0 ? callTimeout_.count() : 1);
  GVariantOwner reply(g_dbus_connection_call_sync(bus_.get(), serviceName_.c_str(), objectPath_.c_str(),
                                                interfaceName.c_str(), method.c_str(), arguments, replyType,
                                                G_DBUS_CALL_FLAGS_NONE, timeout, nullptr, error.out()));
  if (!reply) fail(error.message());
  return reply;
}

}  // namespace sorvane::platform::xpc
