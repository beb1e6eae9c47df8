/*
 * Connects Ctrl+W and Ctrl+Q to one callback that asks the window to close.
 */
#include "preview/window_shortcuts.hpp"

#include "platform/glib_owners.hpp"

#include <initializer_list>

namespace sorvane::preview {

namespace {

gboolean close_window(GtkAccelGroup *, GObject *window, guint, GdkModifierType, gpointer) {
  gtk_window_close(GTK_WINDOW(window));
  // TRUE marks the key press as handled.
  return TRUE;
}

}  // namespace

void close_on_shortcuts(GtkWindow *window) {
  const platform::GObjectOwner<GtkAccelGroup> shortcuts(gtk_accel_group_new());
  for (const guint key : {GDK_KEY_w, GDK_KEY_q}) {
    gtk_accel_group_connect(shortcuts.get(), key, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE,
                            g_cclosure_new(G_CALLBACK(close_window), nullptr, nullptr));
  }
  // The window takes its own reference to the group, so the local owner may release its one on
  // return.
  gtk_window_add_accel_group(window, shortcuts.get());
}

}  // namespace sorvane::preview
