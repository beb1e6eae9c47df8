/*
 * Parses a bus interface's introspection XML once, when the interface is made, and forwards calls
 * to the protocol's dispatcher.
 */
#include "platform/xpc/interface.hpp"

#include "platform/glib_owners.hpp"

#include <stdexcept>

namespace sorvane::platform::xpc {

Interface::Interface(std::string_view introspection_xml, std::string_view interface_name, Dispatcher dispatcher)
    : name_(interface_name), dispatcher_(std::move(dispatcher)) {
  GErrorOwner error;
  GDBusNodeInfo *node = g_dbus_node_info_new_for_xml(std::string(introspection_xml).c_str(), GErrorOut(error));
  if (node == nullptr) throw std::invalid_argument("bad interface description: " + error_message(error));
  // Taken over before the lookup can throw, so a missing interface does not leak the node. Copies
  // share it, which keeps their borrowed info_ valid.
  node_ = GDBusNodeInfoOwner(node);
  info_ = g_dbus_node_info_lookup_interface(node, name_.c_str());
  if (info_ == nullptr) throw std::invalid_argument("the description has no interface " + name_);
}

void Interface::dispatch(ExportedObject &object, const std::string &method, GVariant *parameters,
                         Reply reply) const {
  dispatcher_(object, method, parameters, std::move(reply));
}

}  // namespace sorvane::platform::xpc
