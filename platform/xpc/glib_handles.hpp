// Owning handles for the GLib objects of the bus layer.
#pragma once

#include "platform/glib_owners.hpp"

#include <gio/gio.h>

#include <string>

namespace sorvane::platform::xpc {

// Collects a GError through its out-parameter and owns it afterwards.
class ErrorSlot {
 public:
  GError **out() { return &error_; }
  explicit operator bool() const { return error_ != nullptr; }
  std::string message() const { return error_ != nullptr ? error_->message : std::string(); }
  ~ErrorSlot() {
    if (error_ != nullptr) g_error_free(error_);
  }

 private:
  GError *error_ = nullptr;
};

}  // namespace sorvane::platform::xpc
