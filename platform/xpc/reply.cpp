/*
 * Sends the one answer and clears invocation_, which marks the call as answered, because GDBus
 * takes over the invocation's reference with the answer.
 */
#include "platform/xpc/reply.hpp"

namespace sorvane::platform::xpc {

Reply::~Reply() {
  if (invocation_ != nullptr) return_error(kNoReplyError, "The service did not answer the call");
}

void Reply::return_value(GVariant *value) {
  if (invocation_ == nullptr) {
    // Sinks and drops an unsent floating value, so that it does not leak.
    g_variant_unref(g_variant_ref_sink(value));
    return;
  }
  g_dbus_method_invocation_return_value(invocation_, value);
  invocation_ = nullptr;
}

void Reply::return_error(const std::string &error_name, const std::string &message) {
  if (invocation_ == nullptr) return;
  g_dbus_method_invocation_return_dbus_error(invocation_, error_name.c_str(), message.c_str());
  invocation_ = nullptr;
}

}  // namespace sorvane::platform::xpc
