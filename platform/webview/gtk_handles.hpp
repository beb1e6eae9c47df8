// Owning handles for the GTK and WebKit objects of the view layer.
#pragma once

#include "platform/glib_owners.hpp"

#include <glib-object.h>

namespace sorvane::platform::webview {

// Takes a reference (sinking a floating one), so the widget outlives its
// removal from a container.
template <class T>
GObjectOwner<T> retain_sinking(T *object) {
  return GObjectOwner<T>(static_cast<T *>(g_object_ref_sink(object)));
}

}  // namespace sorvane::platform::webview
