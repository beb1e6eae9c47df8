// The About window on the desktop: its views, built the way an interface file
// would build them, and the window controller whose one action closes it.
#pragma once

#include "preview/about_view_controller.hpp"

#include <gtk/gtk.h>

#include <memory>

namespace sorvane::preview {

class AboutWindowController {
 public:
  AboutWindowController();
  ~AboutWindowController();
  AboutWindowController(const AboutWindowController &) = delete;
  AboutWindowController &operator=(const AboutWindowController &) = delete;

  // Builds the views, connects them to `contentViewController`, and lets it
  // fill them.
  void loadWindow(AboutViewController &contentViewController);
  void showWindow();
  // The action of the window's button; the sender plays no part.
  void cancel(const void *sender = nullptr);
  void close();

  GtkWindow *window() const { return window_; }

 private:
  struct Views;
  GtkWindow *window_ = nullptr;
  std::unique_ptr<Views> views_;
};

// The sources of the running application: its bundle's information, the
// theme's text colours and the engines.
AboutSources desktopAboutSources();

}  // namespace sorvane::preview
