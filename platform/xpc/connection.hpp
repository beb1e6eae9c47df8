// The service side of one client connection. On the bus a client connection
// is a peer with its own unique name: the listener makes one Connection for
// each peer that calls it, and lets it go when the peer leaves the bus.
#pragma once

#include "platform/xpc/interface.hpp"

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace sorvane::platform::xpc {

class Connection {
 public:
  Connection(std::string peer_name, std::optional<uid_t> peer_user_identifier)
      : peer_name_(std::move(peer_name)), peer_user_identifier_(peer_user_identifier) {}
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  const std::string &peer_name() const { return peer_name_; }
  // The peer's user as the bus daemon saw it on the socket; none when the
  // bus would not tell.
  std::optional<uid_t> effectiveUserIdentifier() const { return peer_user_identifier_; }

  void setExportedInterface(Interface interface) { exported_interface_ = std::move(interface); }
  void setExportedObject(std::shared_ptr<ExportedObject> object) { exported_object_ = std::move(object); }
  // Calls reach the exported object only once the connection is resumed.
  void resume() { resumed_ = true; }

  // The interface calls can reach: none before resume() or without an object.
  const Interface *served_interface() const;
  // Answers with an error what the exported interface does not serve.
  void handle(const std::string &interface_name, const std::string &method, GVariant *parameters,
              Reply reply) const;

 private:
  std::string peer_name_;
  std::optional<uid_t> peer_user_identifier_;
  std::optional<Interface> exported_interface_;
  std::shared_ptr<ExportedObject> exported_object_;
  bool resumed_ = false;
};

}  // namespace sorvane::platform::xpc
