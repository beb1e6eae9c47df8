// The interface between the preview and the link launcher portiva: one
// operation, open:withReply:, carried on the bus as the method
// Open(s url) -> (b opened) of the interface below.
#pragma once

#include "platform/product.h"
#include "platform/xpc/interface.hpp"
#include "platform/xpc/service_connection.hpp"

#include <functional>
#include <string>

namespace sorvane::portiva {

inline constexpr const char *kPortivaServiceName = SORVANE_DOMAIN ".portiva";
inline constexpr const char *kPortivaObjectPath = "/org/sorvane/sorvane/portiva";
inline constexpr const char *kPortivaInterfaceName = SORVANE_DOMAIN ".Portiva";
inline constexpr const char *kPortivaOpenMethod = "Open";

class PortivaProtocol : public platform::xpc::ExportedObject {
 public:
  using OpenReply = std::function<void(bool opened)>;

  // `withReply` is answered once, true when the URL was opened.
  virtual void open(const std::string &url, OpenReply withReply) = 0;

  static platform::xpc::Interface xpc_interface();
};

// A synchronous proxy of the service: each call waits for the answer. When
// the service cannot be reached the error handler is told and no reply is
// given, as with a remote object proxy.
class PortivaProxy : public PortivaProtocol {
 public:
  explicit PortivaProxy(platform::xpc::ServiceConnection::ErrorHandler error_handler = {});

  void open(const std::string &url, OpenReply withReply) override;
  // The service's answer; false also when it could not be reached.
  bool open(const std::string &url);

  platform::xpc::ServiceConnection &connection() { return connection_; }

 private:
  platform::xpc::ServiceConnection connection_;
};

}  // namespace sorvane::portiva
