// The About window on the desktop: its views, built the way an interface file
// would build them, and the window controller whose one action closes it.
#pragma once

#include "preview/about_view_controller.hpp"
#include "preview/launcher_service.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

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
  static gboolean on_credits_policy(WebKitWebView *, WebKitPolicyDecision *decision, WebKitPolicyDecisionType type,
                                    gpointer self);
  void open_link(const std::string &url);

  GtkWindow *window_ = nullptr;
  std::unique_ptr<Views> views_;
  // Bound on the first link, so a window nobody clicks in starts no service.
  std::shared_ptr<LauncherService> launcher_;
};

// The sources of the running application: its bundle's information, the
// theme's text colours and the engines.
AboutSources desktop_about_sources();

}  // namespace sorvane::preview
