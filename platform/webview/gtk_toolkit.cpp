/*
 * Builds the GTK root view and web views, and turns a subview's frame into margins measured
 * against the root's bounds. The margins are fixed when the subview is added, so a later resize
 * changes the page's size, not the gaps around it.
 */
#include "platform/webview/gtk_toolkit.hpp"

#include "platform/webview/gtk_web_view.hpp"

#include <algorithm>
#include <cmath>

namespace sorvane::platform::webview {

namespace {

// Rounds to whole pixels and stops at 0, since GTK margins cannot be negative: a frame that
// reaches past the root gets no gap there.
int margin(double value) { return std::max(0, static_cast<int>(std::lround(value))); }

}  // namespace

GtkRootView::GtkRootView() : box_(retain_sinking(GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)))) {}

Rect GtkRootView::bounds() const {
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget(), &allocation);
  // Before the first layout GTK reports a 1×1 placeholder.
  if (!gtk_widget_get_realized(widget()) || allocation.width <= 1 || allocation.height <= 1) return kInitialBounds;
  return {0, 0, static_cast<double>(allocation.width), static_cast<double>(allocation.height)};
}

void GtkRootView::addSubview(WebView &view) {
  auto *gtk_view = dynamic_cast<GtkWebView *>(&view);
  if (gtk_view == nullptr) return;
  const Rect outer = bounds();
  const Rect inner = view.frame();
  GtkWidget *child = gtk_view->widget();
  gtk_widget_set_margin_start(child, margin(inner.x - outer.x));
  gtk_widget_set_margin_top(child, margin(inner.y - outer.y));
  // In an 800 by 600 root, a frame of {10, 20, 780, 560} leaves 800 - 790 = 10 here and 600 - 580
  // = 20 below.
  gtk_widget_set_margin_end(child, margin((outer.x + outer.width) - (inner.x + inner.width)));
  gtk_widget_set_margin_bottom(child, margin((outer.y + outer.height) - (inner.y + inner.height)));
  // The frame only places the view; the window decides its size.
  gtk_widget_set_size_request(child, -1, -1);
  gtk_box_pack_start(box_.get(), child, TRUE, TRUE, 0);
}

std::unique_ptr<RootView> GtkToolkit::make_root_view() { return std::make_unique<GtkRootView>(); }

std::shared_ptr<WebView> GtkToolkit::make_web_view(WebViewKind kind, const Rect &frame,
                                                   const WebViewConfiguration &configuration) {
  return std::make_shared<GtkWebView>(kind, frame, configuration);
}

}  // namespace sorvane::platform::webview
