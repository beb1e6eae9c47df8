// The answer to one call received over the bus. The caller waits for exactly
// one answer: the first one given is sent, later ones are dropped, and a call
// left unanswered is answered with an error when its Reply goes away, so that
// no caller is left waiting for its timeout.
#pragma once

#include <gio/gio.h>

#include <string>

namespace sorvane::platform::xpc {

class Reply {
 public:
  static constexpr const char *kNoReplyError = "org.sorvane.sorvane.Error.NoReply";

  // Takes over the invocation's reference.
  explicit Reply(GDBusMethodInvocation *invocation) : invocation_(invocation) {}
  ~Reply();
  Reply(Reply &&other) noexcept : invocation_(other.invocation_) { other.invocation_ = nullptr; }
  Reply &operator=(Reply &&) = delete;
  Reply(const Reply &) = delete;
  Reply &operator=(const Reply &) = delete;

  // A floating value is consumed; it must match the method's out arguments.
  void return_value(GVariant *value);
  void return_error(const std::string &error_name, const std::string &message);
  bool answered() const { return invocation_ == nullptr; }

 private:
  GDBusMethodInvocation *invocation_;
};

}  // namespace sorvane::platform::xpc
