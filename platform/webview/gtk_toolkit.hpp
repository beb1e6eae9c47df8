// The desktop's toolkit: a root view that lays out its subviews by their
// frames, and WebKitGTK web views. Needs an initialised GTK.
#pragma once

#include "platform/webview/gtk_handles.hpp"
#include "platform/webview/toolkit.hpp"

#include <gtk/gtk.h>

namespace sorvane::platform::webview {

class GtkRootView final : public RootView {
 public:
  // The size a root view has before any window gives it one.
  static constexpr Rect kInitialBounds{0, 0, 800, 600};

  GtkRootView();
  Rect bounds() const override;
  // The subview keeps the margins its frame leaves inside these bounds.
  void addSubview(WebView &view) override;

  GtkWidget *widget() const { return GTK_WIDGET(box_.get()); }

 private:
  GObjectOwner<GtkBox> box_;
};

class GtkToolkit final : public ViewToolkit {
 public:
  std::unique_ptr<RootView> make_root_view() override;
  std::shared_ptr<WebView> make_web_view(WebViewKind kind, const Rect &frame,
                                         const WebViewConfiguration &configuration) override;
};

}  // namespace sorvane::platform::webview
