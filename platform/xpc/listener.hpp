// The listener of a service on the session bus: it owns the service's bus
// name, exports the service's object path, and hands every new client
// connection to its delegate, which decides what that connection exports.
//
// Everything runs on the thread that made the listener, from that thread's
// default main context: make the listener and resume it on the same thread.
#pragma once

#include "platform/glib_owners.hpp"
#include "platform/xpc/connection.hpp"

#include <gio/gio.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace sorvane::platform::xpc {

class Listener;

class ListenerDelegate {
 public:
  virtual ~ListenerDelegate() = default;
  // Called once for each new connection; a refused one is served nothing.
  virtual bool shouldAcceptNewConnection(Listener &listener, Connection &newConnection) = 0;
};

class Listener {
 public:
  // The listener of the bus-activated service `serviceName`, whose one object
  // lives at `object_path`.
  static std::unique_ptr<Listener> serviceListener(std::string serviceName, std::string object_path);

  Listener(std::string serviceName, std::string object_path);
  ~Listener();
  Listener(const Listener &) = delete;
  Listener &operator=(const Listener &) = delete;

  // Not owned; must outlive resume().
  void setDelegate(ListenerDelegate *delegate) { delegate_ = delegate; }
  // Without a call for this long the service gives up its name and resume()
  // returns, as an idle service is ended; zero serves until invalidate().
  void set_idle_timeout(std::chrono::milliseconds timeout) { idle_timeout_ = timeout; }

  // Serves until the service is idle, invalidated, loses its name or its bus.
  // False when it could not serve at all: no bus, or the name is taken.
  bool resume();
  // Ends resume() from any thread.
  void invalidate();

  const std::string &serviceName() const { return service_name_; }

 private:
  struct Callbacks;

  bool connect();
  bool own_name();
  void release_name_and_drain();
  void disconnect();
  void restart_idle_timer();
  void stop_idle_timer();
  Connection *connection_for(const std::string &peer);
  void peer_left(const std::string &peer);
  void stop();

  std::string service_name_;
  std::string object_path_;
  ListenerDelegate *delegate_ = nullptr;
  std::chrono::milliseconds idle_timeout_{0};

  GMainContextOwner context_;
  GMainLoopOwner loop_;
  GObjectOwner<GDBusConnection> bus_;
  guint subtree_registration_ = 0;
  guint peer_watch_ = 0;
  gulong closed_handler_ = 0;
  GSource *idle_timer_ = nullptr;  // owned by context_ while attached
  std::atomic<bool> invalidated_{false};
  bool ended_by_idle_ = false;

  struct Peer {
    std::unique_ptr<Connection> connection;
    bool accepted = false;
  };
  // Refused peers stay here too, so the delegate is asked once per peer.
  std::map<std::string, Peer> connections_;
};

}  // namespace sorvane::platform::xpc
