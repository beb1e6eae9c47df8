// The client side of a connection to a bus-activated service: a connection
// of its own to the session bus, so each ServiceConnection is one client
// connection for the service. The bus starts the service on the first call
// when it is not running.
#pragma once

#include "platform/glib_owners.hpp"

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace sorvane::platform::xpc {

class ServiceConnection {
 public:
  using ErrorHandler = std::function<void(const std::string &description)>;

  static constexpr std::chrono::milliseconds kDefaultCallTimeout{10000};

  ServiceConnection(std::string serviceName, std::string object_path);
  ~ServiceConnection();
  ServiceConnection(const ServiceConnection &) = delete;
  ServiceConnection &operator=(const ServiceConnection &) = delete;

  // Every failure of the bus or of a call is told to this handler.
  void set_error_handler(ErrorHandler handler) { error_handler_ = std::move(handler); }
  // How long a call waits for its answer, the start of the service included.
  void set_call_timeout(std::chrono::milliseconds timeout) { call_timeout_ = timeout; }

  // Sends one call and waits for its answer; none on any failure (told to
  // the error handler). `arguments` may be floating and is consumed.
  GVariantOwner call(const std::string &interface_name, const std::string &method, GVariant *arguments,
                     const GVariantType *reply_type);

  // Closes the connection to the bus; the next call opens a new one.
  void invalidate();

 private:
  bool ensure_connected();
  void fail(const std::string &description) const;

  std::string service_name_;
  std::string object_path_;
  ErrorHandler error_handler_;
  std::chrono::milliseconds call_timeout_ = kDefaultCallTimeout;
  GObjectOwner<GDBusConnection> bus_;
};

}  // namespace sorvane::platform::xpc
