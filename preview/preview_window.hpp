// What the host program does with the controller: shows a view-based preview
// in a window, or writes a data-based one out.
#pragma once

#include "platform/appearance/style_monitor.hpp"
#include "platform/filemonitor/file_monitor.hpp"
#include "preview/preview_view_controller.hpp"

#include <gtk/gtk.h>

#include <iosfwd>
#include <memory>

namespace sorvane::preview {

// The size of a window when none is stored.
inline constexpr rendering::Settings::Size kDefaultWindowSize{800, 600};

class PreviewWindow {
 public:
  // Loads the controller's view into a new window of its preferred size and
  // shows it; the environment's toolkit must be the desktop's.
  explicit PreviewWindow(std::shared_ptr<PreviewViewController> controller);
  ~PreviewWindow();
  PreviewWindow(const PreviewWindow &) = delete;
  PreviewWindow &operator=(const PreviewWindow &) = delete;

  // Previews `file` and keeps the page in step with it, with the settings
  // and with the interface style. `report` hears how the first request completed and how each
  // later render went.
  void preview_following(const std::filesystem::path &file, PreviewViewController::CompletionHandler report);

  // None once the user has closed it.
  GtkWindow *window() const { return window_; }
  PreviewViewController &controller() const { return *controller_; }

 private:
  void refresh();

  std::shared_ptr<PreviewViewController> controller_;
  GtkWindow *window_ = nullptr;
  PreviewViewController::CompletionHandler report_;
  std::unique_ptr<platform::FileMonitor> document_monitor_;
  std::unique_ptr<platform::InterfaceStyleMonitor> style_monitor_;
  bool follows_settings_ = false;
};

// Pages follow the desktop's interface style ("AppleInterfaceStyle") through
// prefers-color-scheme, which the web views take from the toolkit's dark-theme
// preference. Call after the toolkit is initialised.
void follow_desktop_interface_style();

// Writes the page of a data-based preview; the error's text goes to `error`.
// The exit status: 0 when the page was written.
int write_data_preview(PreviewViewController &controller, const std::filesystem::path &file, std::ostream &out,
                       std::ostream &error);

}  // namespace sorvane::preview
