/*
 * Carries the open operation over the bus from both ends. On the service's side, dispatch_portiva
 * unpacks the call and hands the exported object a closure that sends the answer. On the client's
 * side, PortivaProxy packs the URL and waits for the boolean. The format strings of both must
 * agree with the types in the introspection data.
 */
#include "portiva/portiva_protocol.hpp"

#include <memory>

namespace sorvane::portiva {

using platform::GVariantOwner;
using platform::xpc::ExportedObject;
using platform::xpc::Interface;
using platform::xpc::Reply;
using platform::xpc::ServiceConnection;

namespace {

// The interface name here must match kPortivaInterfaceName, or the Interface constructor throws.
constexpr const char *kIntrospection =
    "<node>"
    "  <interface name='" SORVANE_DOMAIN ".Portiva'>"
    "    <method name='Open'>"
    "      <arg name='url' type='s' direction='in'/>"
    "      <arg name='opened' type='b' direction='out'/>"
    "    </method>"
    "  </interface>"
    "</node>";

void dispatch_portiva(ExportedObject &object, const std::string &method, GVariant *parameters, Reply reply) {
  auto *service = dynamic_cast<PortivaProtocol *>(&object);
  if (service == nullptr || method != kPortivaOpenMethod) {
    reply.return_error("org.freedesktop.DBus.Error.UnknownMethod", "No such method");
    return;
  }
  const gchar *url = nullptr;
  // The text is borrowed from parameters; open() gets a string copy of it.
  g_variant_get(parameters, "(&s)", &url);
  // The closure may be copied or kept; whichever copy answers first is the
  // answer, and the last one to go answers with an error if none did.
  auto answer = std::make_shared<Reply>(std::move(reply));
  service->open(url, [answer](bool opened) { answer->return_value(g_variant_new("(b)", opened)); });
}

}  // namespace

Interface PortivaProtocol::xpc_interface() { return Interface(kIntrospection, kPortivaInterfaceName, &dispatch_portiva); }

PortivaProxy::PortivaProxy(ServiceConnection::ErrorHandler error_handler)
    : connection_(kPortivaServiceName, kPortivaObjectPath) {
  connection_.set_error_handler(std::move(error_handler));
}

void PortivaProxy::open(const std::string &url, OpenReply withReply) {
  GVariantOwner reply = connection_.call(kPortivaInterfaceName, kPortivaOpenMethod, g_variant_new("(s)", url.c_str()),
                                         G_VARIANT_TYPE("(b)"));
  // Without an answer withReply is not called at all; connection_ has already told the error
  // handler.
  if (!reply) return;
  gboolean opened = FALSE;
  g_variant_get(reply.get(), "(b)", &opened);
  if (withReply) withReply(opened != FALSE);
}

bool PortivaProxy::open(const std::string &url) {
  bool result = false;
  // The other open() is synchronous, so the reference to result is still valid when the closure
  // runs, and result stays false if it never does.
  open(url, [&result](bool opened) { result = opened; });
  return result;
}

}  // namespace sorvane::portiva
