// Owning handles for the GLib objects of the bus layer.
#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>

namespace sorvane::platform::xpc {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GVariantUnref {
  void operator()(GVariant *value) const { g_variant_unref(value); }
};
struct GErrorFree {
  void operator()(GError *error) const { g_error_free(error); }
};
struct GDBusNodeInfoUnref {
  void operator()(GDBusNodeInfo *info) const { g_dbus_node_info_unref(info); }
};
struct GMainLoopUnref {
  void operator()(GMainLoop *loop) const { g_main_loop_unref(loop); }
};
struct GMainContextUnref {
  void operator()(GMainContext *context) const { g_main_context_unref(context); }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;
using GDBusNodeInfoPtr = std::unique_ptr<GDBusNodeInfo, GDBusNodeInfoUnref>;
using GMainLoopPtr = std::unique_ptr<GMainLoop, GMainLoopUnref>;
using GMainContextPtr = std::unique_ptr<GMainContext, GMainContextUnref>;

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
