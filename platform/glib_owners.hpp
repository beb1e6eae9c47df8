// Owners of the references and blocks that GLib, GObject and GIO hand to
// their caller.
#pragma once

#include "platform/c_owner.hpp"

#include <gio/gio.h>

#include <string>

namespace sorvane::platform {

// Any GObject, GTK's and WebKit's included.
template <class T>
using GObjectOwner = COwner<T, g_object_unref>;

using GTextOwner = COwner<gchar, g_free>;
using GErrorOwner = COwner<GError, g_error_free>;
using GUriOwner = COwner<GUri, g_uri_unref>;
using GVariantOwner = COwner<GVariant, g_variant_unref>;
using GDBusNodeInfoOwner = COwner<GDBusNodeInfo, g_dbus_node_info_unref>;
using GMainLoopOwner = COwner<GMainLoop, g_main_loop_unref>;
using GMainContextOwner = COwner<GMainContext, g_main_context_unref>;

// GLib's GError out-parameter for one call. What the call sets there passes to
// the owner when the call's full expression ends, so that a GError is only
// ever held by a GErrorOwner, which cannot be copied:
//   GErrorOwner error;
//   GVariantOwner reply(g_dbus_connection_call_sync(..., GErrorOut(error)));
class GErrorOut {
 public:
  explicit GErrorOut(GErrorOwner &owner) noexcept : owner_(owner) {}
  GErrorOut(const GErrorOut &) = delete;
  GErrorOut &operator=(const GErrorOut &) = delete;
  ~GErrorOut() {
    if (set_ != nullptr) owner_.reset(set_);
  }

  operator GError **() noexcept { return &set_; }

 private:
  GErrorOwner &owner_;
  GError *set_ = nullptr;
};

// The error's message; empty when there is no error.
inline std::string error_message(const GErrorOwner &error) { return error ? error->message : std::string(); }

}  // namespace sorvane::platform
