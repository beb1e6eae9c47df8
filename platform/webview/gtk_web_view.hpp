// A web view over WebKitGTK. Pages never read other files through file URLs
// and scripts never open windows, whatever the preferences say. The page's
// own scripts follow the preferences; the view's scripts run in a world of
// their own, beside the page's.
#pragma once

#include "platform/webview/gtk_handles.hpp"
#include "platform/webview/web_view.hpp"
#include "platform/webview/toolkit.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace sorvane::platform::webview {

// A navigation WebKit asks about, as a navigation delegate is told of it.
NavigationAction navigation_action(WebKitNavigationPolicyDecision *decision);

class GtkWebView final : public WebView {
 public:
  GtkWebView(WebViewKind kind, const Rect &frame, const WebViewConfiguration &configuration);
  ~GtkWebView() override;
  GtkWebView(const GtkWebView &) = delete;
  GtkWebView &operator=(const GtkWebView &) = delete;

  void loadHTMLString(const std::string &html, const std::optional<std::string> &baseURL) override;
  void reloadHTMLString(const std::string &html, const std::optional<std::string> &baseURL) override;
  Rect frame() const override { return frame_; }
  void setAutoresizingMask(unsigned mask) override;
  void setHidden(bool hidden) override;
  bool isHidden() const override { return hidden_; }
  void set_layer_style(const LayerStyle &style) override;
  void setDrawsBackground(bool draws) override;
  WebPreferences preferences() const override { return preferences_; }
  void setPreferences(const WebPreferences &preferences) override;
  void setNavigationDelegate(std::weak_ptr<NavigationDelegate> delegate) override;
  void setFrameLoadDelegate(std::weak_ptr<FrameLoadDelegate> delegate) override;

  // The outer widget to place in a container (a frame around the page).
  GtkWidget *widget() const { return GTK_WIDGET(frame_widget_.get()); }
  WebKitWebView *webkit_view() const { return webkit_view_.get(); }

 private:
  static void on_load_changed(WebKitWebView *, WebKitLoadEvent event, gpointer self);
  static gboolean on_load_failed(WebKitWebView *, WebKitLoadEvent, gchar *uri, GError *error, gpointer self);
  static gboolean on_decide_policy(WebKitWebView *, WebKitPolicyDecision *decision, WebKitPolicyDecisionType type,
                                   gpointer self);

  struct ScrollPosition {
    double x = 0;
    double y = 0;
  };

  void finished();
  void failed(const LoadError &error);
  void apply_preferences();
  void restore_scroll_position();
  void load_now(const std::string &html, const std::optional<std::string> &baseURL,
                std::optional<ScrollPosition> keep_place);
  void load_in_turn(const std::string &html, const std::optional<std::string> &baseURL, bool keep_place);

  WebViewKind kind_;
  Rect frame_;
  bool hidden_ = false;
  WebPreferences preferences_;
  GObjectOwner<GtkFrame> frame_widget_;
  // A reference of its own: closing the window destroys the frame's child,
  // and the signals must still be disconnected from a live object.
  GObjectOwner<WebKitWebView> webkit_view_;
  GObjectOwner<GtkCssProvider> border_style_;
  bool load_failed_ = false;
  // Pages handed over that wait behind a reload.
  int loads_waiting_ = 0;
  // Where the reader was when the page was replaced, until the new one is in.
  std::optional<ScrollPosition> scroll_to_restore_;
  // Ends the view's own scripts that are still running when it goes.
  GObjectOwner<GCancellable> scripts_;
  std::weak_ptr<NavigationDelegate> navigation_delegate_;
  std::weak_ptr<FrameLoadDelegate> frame_load_delegate_;
};

}  // namespace sorvane::platform::webview
