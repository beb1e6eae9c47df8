/*
 * Shows a controller's view in a GTK window and keeps it current, or writes a data-based page to a
 * stream. A change to the document, the settings or the interface style ends in the same refresh,
 * which reports through the handler stored when following began. The window can go before its
 * owner does, so the pointer to it is cleared by GObject and tested before use.
 */
#include "preview/preview_window.hpp"

#include "platform/appearance/interface_style.hpp"
#include "platform/product.h"
#include "platform/webview/gtk_toolkit.hpp"
#include "preview/document_access.hpp"
#include "preview/window_shortcuts.hpp"

#include <ostream>

namespace sorvane::preview {

PreviewWindow::PreviewWindow(std::shared_ptr<PreviewViewController> controller) : controller_(std::move(controller)) {
  controller_->loadView();
  rendering::Settings::Size size = controller_->preferredContentSize();
  // One unusable dimension replaces both: a stored 0 by 700 opens as 800 by 600.
  if (size.width <= 0 || size.height <= 0) size = kDefaultWindowSize;

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // GObject sets window_ to null when the window is destroyed, so closing it by hand leaves no
  // dangling pointer. It writes to this member's address, which is why the object must not be
  // copied.
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer *>(&window_));
  gtk_window_set_default_size(window_, static_cast<int>(size.width), static_cast<int>(size.height));
  gtk_window_set_icon_name(window_, SORVANE_BUNDLE_IDENTIFIER);
  close_on_shortcuts(window_);
  // A view of another kind is not added, and the window then opens empty.
  if (auto *root = dynamic_cast<platform::webview::GtkRootView *>(controller_->view()))
    gtk_container_add(GTK_CONTAINER(window_), root->widget());
  gtk_widget_show_all(GTK_WIDGET(window_));
}

PreviewWindow::~PreviewWindow() {
  // The controller is shared and may outlive this object, while the observer and both monitors
  // call back into it. All three go before the window is destroyed.
  if (follows_settings_) controller_->settings().remove_reload_observer(this);
  document_monitor_.reset();
  style_monitor_.reset();
  if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(window_));
}

void PreviewWindow::preview_following(const std::filesystem::path &named,
                                      PreviewViewController::CompletionHandler report) {
  // Before anything derives a folder from it: a bare file name has none.
  const std::filesystem::path file = absolute_document_path(named);
  // Stored before any monitor or observer exists, since each of them leads to refresh(), which
  // passes it on.
  report_ = std::move(report);
  std::vector<std::filesystem::path> watched;
  for (const auto &source : document_files(file)) {
    // A link is followed to the file that holds the text.
    std::error_code error;
    const auto real = std::filesystem::weakly_canonical(source, error);
    // When the path cannot be resolved, the unresolved one is watched instead.
    watched.push_back(error ? source : real);
  }
  // A save shows at once; the rest of its burst is one more render.
  document_monitor_ = std::make_unique<platform::FileMonitor>(watched, [this] { refresh(); },
                                                              platform::FileMonitor::kQuietTime,
                                                              platform::FileMonitor::FirstChange::at_once);
  // The settings reload themselves on a change; the page follows once they have.
  if (!follows_settings_) {
    // Registered once per window, with the window as the key for removal; a second call replaces
    // the monitors but keeps this observer.
    controller_->settings().add_reload_observer(this, [this] { refresh(); });
    follows_settings_ = true;
  }
  // The page's colours follow the toolkit's dark preference, its code theme
  // is chosen when it renders: both are made again.
  style_monitor_ = std::make_unique<platform::InterfaceStyleMonitor>([this] {
    // The dark preference is set first, so that the new render starts with it in place.
    follow_desktop_interface_style();
    refresh();
  });
  controller_->preparePreviewOfFile(file, report_);
}

void PreviewWindow::refresh() { controller_->refresh_preview(report_); }

int write_data_preview(PreviewViewController &controller, const std::filesystem::path &file, std::ostream &out,
                       std::ostream &error) {
  // Stays 1 unless a page is written. The handler below holds references to this local and to the
  // streams, so it has to run before providePreview returns.
  int status = 1;
  controller.providePreview(platform::quicklook::QLFilePreviewRequest(file),
                            [&](const std::optional<platform::quicklook::QLPreviewReply> &reply,
                                const std::optional<platform::quicklook::Error> &failure) {
                              if (failure || !reply) {
                                error << "lumeris: " << (failure ? failure->localizedDescription : "no preview")
                                      << "\n";
                                return;
                              }
                              out << reply->data();
                              out.flush();
                              // Read after the flush, so that a write error held back by buffering
                              // still gives 1.
                              status = out ? 0 : 1;
                            });
  return status;
}

void follow_desktop_interface_style() {
  const bool dark = platform::interface_style().value_or("Light") != "Light";
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
}

}  // namespace sorvane::preview
