// What a connection exports: one bus interface described by its introspection
// data, and the dispatcher that turns each call of it into a call of the
// exported object. A protocol makes its own with a static `xpc_interface()`.
#pragma once

#include "platform/xpc/reply.hpp"

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sorvane::platform::xpc {

// Base of every object a connection can export.
class ExportedObject {
 public:
  virtual ~ExportedObject() = default;
};

class Interface {
 public:
  // The parameters match the method's in arguments: the bus layer checks
  // their signature before a call is dispatched.
  using Dispatcher =
      std::function<void(ExportedObject &object, const std::string &method, GVariant *parameters, Reply reply)>;

  // Throws std::invalid_argument when the XML does not describe the interface.
  Interface(std::string_view introspection_xml, std::string_view interface_name, Dispatcher dispatcher);

  template <class Protocol>
  static Interface withProtocol() {
    return Protocol::xpc_interface();
  }

  const std::string &name() const { return name_; }
  GDBusInterfaceInfo *info() const { return info_; }
  void dispatch(ExportedObject &object, const std::string &method, GVariant *parameters, Reply reply) const;

 private:
  std::shared_ptr<GDBusNodeInfo> node_;
  GDBusInterfaceInfo *info_ = nullptr;  // borrowed from node_
  std::string name_;
  Dispatcher dispatcher_;
};

}  // namespace sorvane::platform::xpc
