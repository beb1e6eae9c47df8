// Owners of the references and blocks that GLib, GObject and GIO hand to
// their caller.
#pragma once

#include "platform/c_owner.hpp"

#include <gio/gio.h>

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

}  // namespace sorvane::platform
