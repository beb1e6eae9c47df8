/*
 * Opens a URL for its client and answers whether that worked, refusing callers of another or
 * unknown user.
 */
#include "portiva/portiva_service.hpp"

#include "platform/workspace/workspace.hpp"
#include "portiva/url_policy.hpp"

#include <unistd.h>

namespace sorvane::portiva {

PortivaService::PortivaService(std::optional<uid_t> caller, Opener opener)
    : caller_(caller), opener_(std::move(opener)) {
  if (!opener_) {
    opener_ = [](const std::string &url) { return platform::Workspace::sharedWorkspace().openURL(url); };
  }
}

bool PortivaService::serves_caller() const { return caller_.has_value() && *caller_ == ::geteuid(); }

void PortivaService::open(const std::string &url, OpenReply withReply) {
  // Evaluated left to right, so the opener runs only after the user and the URL have passed; a
  // refusal is answered with false.
  const bool opened = serves_caller() && is_openable_url(url) && opener_(url);
  withReply(opened);
}

}  // namespace sorvane::portiva
