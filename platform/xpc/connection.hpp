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
  Connection(std::string peerName, std::optional<uid_t> peerUserIdentifier)
      : peerName_(std::move(peerName)), peerUserIdentifier_(peerUserIdentifier) {}
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  const std::string &peerName() const { return peerName_; }
  // The peer's user as the bus daemon saw it on the socket; none when the
  // bus would not tell.
  std::optional<uid_t> effectiveUserIdentifier() const { return peerUserIdentifier_; }

  void setExportedInterface(Interface interface) { exportedInterface_ = std::move(interface); }
  void setExportedObject(std::shared_ptr<ExportedObject> object) { exportedObject_ = std::move(object); }
  // Calls reach the exported object only once the connection is resumed.
  void resume() { resumed_ = true; }

  // The interface calls can reach: none before resume() or without an object.
  const Interface *servedInterface() const;
  // Answers with an error what the exported interface does not serve.
  void handle(const std::string &interfaceName, const std::string &method, GVariant *parameters,
              Reply reply) const;

 private:
  std::string peerName_;
  std::optional<uid_t> peerUserIdentifier_;
  std::optional<Interface> exportedInterface_;
  std::shared_ptr<ExportedObject> exportedObject_;
  bool resumed_ = false;
};

}  // namespace sorvane::platform::xpc
