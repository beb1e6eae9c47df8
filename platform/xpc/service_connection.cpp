/*
 * Makes synchronous calls to one bus object over a private connection opened lazily. A call first
 * makes sure of a live connection, then sends; either step that fails reports through the error
 * handler and yields an empty reply.
 */
#include "platform/xpc/service_connection.hpp"

#include "platform/glib_owners.hpp"
#include "platform/xpc/session_bus.hpp"

namespace sorvane::platform::xpc {

ServiceConnection::ServiceConnection(std::string serviceName, std::string object_path)
    : service_name_(std::move(serviceName)), object_path_(std::move(object_path)) {}

ServiceConnection::~ServiceConnection() { invalidate(); }

void ServiceConnection::invalidate() {
  // Nothing to close before the first call or after an earlier invalidate, so the destructor can
  // come here regardless.
  if (!bus_) return;
  g_dbus_connection_close_sync(bus_.get(), nullptr, nullptr);
  bus_.reset();
}

void ServiceConnection::fail(const std::string &description) const {
  if (error_handler_) error_handler_(description);
}

bool ServiceConnection::ensure_connected() {
  if (bus_ && !g_dbus_connection_is_closed(bus_.get())) return true;
  invalidate();
  std::string failure;
  bus_ = open_private_session_bus(failure);
  if (!bus_) {
    fail(failure);
    return false;
  }
  return true;
}

GVariantOwner ServiceConnection::call(const std::string &interface_name, const std::string &method, GVariant *arguments,
                                      const GVariantType *reply_type) {
  if (!ensure_connected()) {
    // No call will consume the arguments now: sinking and releasing frees a floating value and
    // leaves a caller's own reference intact.
    if (arguments != nullptr) g_variant_unref(g_variant_ref_sink(arguments));
    return nullptr;
  }
  GErrorOwner error;
  // GDBus reads -1 as its default timeout, so zero and negative settings become 1 ms.
  auto timeout = static_cast<gint>(call_timeout_.count() > 0 ? call_timeout_.count() : 1);
  GVariantOwner reply(g_dbus_connection_call_sync(bus_.get(), service_name_.c_str(), object_path_.c_str(),
                                                  interface_name.c_str(), method.c_str(), arguments, reply_type,
                                                  G_DBUS_CALL_FLAGS_NONE, timeout, nullptr, GErrorOut(error)));
  if (!reply) fail(error_message(error));
  return reply;
}

}  // namespace sorvane::platform::xpc
