// Owning handles for the GTK and WebKit objects of the view layer.
#pragma once

#include <glib-object.h>

#include <memory>

namespace sorvane::platform::webview {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes a reference (sinking a floating one), so the widget outlives its
// removal from a container.
template <class T>
GObjectPtr<T> retain_sinking(T *object) {
  return GObjectPtr<T>(static_cast<T *>(g_object_ref_sink(object)));
}

}  // namespace sorvane::platform::webview
