// The keys that close a window of the previewer.
#pragma once

#include <gtk/gtk.h>

namespace sorvane::preview {

// Ctrl+W and Ctrl+Q close the window as its close button would. Each window
// of the program is the whole program, so quitting is closing it.
void close_on_shortcuts(GtkWindow *window);

}  // namespace sorvane::preview
