// The object each accepted connection exports: it opens the URLs its client
// sends with the user's default handler.
#pragma once

#include "portiva/portiva_protocol.hpp"

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace sorvane::portiva {

class PortivaService : public PortivaProtocol {
 public:
  using Opener = std::function<bool(const std::string &url)>;

  // `caller` is the user of the connection's peer; only a caller of the
  // service's own user is served. The opener is the workspace's unless a
  // test gives another.
  explicit PortivaService(std::optional<uid_t> caller, Opener opener = {});

  void open(const std::string &url, OpenReply withReply) override;

 private:
  bool serves_caller() const;

  std::optional<uid_t> caller_;
  Opener opener_;
};

}  // namespace sorvane::portiva
