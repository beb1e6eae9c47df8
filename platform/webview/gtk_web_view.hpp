// A web view over WebKitGTK. Pages never read other files through file URLs
// and scripts never open windows, whatever the preferences say.
#pragma once

#include "platform/webview/gtk_handles.hpp"
#include "platform/webview/web_view.hpp"
#include "platform/webview/toolkit.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace sorvane::platform::webview {

class GtkWebView final : public WebView {
 public:
  GtkWebView(WebViewKind kind, const Rect &frame, const WebViewConfiguration &configuration);
  ~GtkWebView() override;
  GtkWebView(const GtkWebView &) = delete;
  GtkWebView &operator=(const GtkWebView &) = delete;

  void loadHTMLString(const std::string &html, const std::optional<std::string> &baseURL) override;
  Rect frame() const override { return frame_; }
  void setAutoresizingMask(unsigned mask) override;
  void setHidden(bool hidden) override;
  bool isHidden() const override { return hidden_; }
  void setLayerStyle(const LayerStyle &style) override;
  void setDrawsBackground(bool draws) override;
  WebPreferences preferences() const override { return preferences_; }
  void setPreferences(const WebPreferences &preferences) override;
  void setNavigationDelegate(std::weak_ptr<NavigationDelegate> delegate) override;
  void setFrameLoadDelegate(std::weak_ptr<FrameLoadDelegate> delegate) override;

  // The outer widget to place in a container (a frame around the page).
  GtkWidget *widget() const { return GTK_WIDGET(frameWidget_.get()); }
  WebKitWebView *webkitView() const { return webkitView_; }

 private:
  static void onLoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer self);
  static gboolean onLoadFailed(WebKitWebView *, WebKitLoadEvent, gchar *uri, GError *error, gpointer self);
  static gboolean onDecidePolicy(WebKitWebView *, WebKitPolicyDecision *decision, WebKitPolicyDecisionType type,
                                 gpointer self);

  void finished();
  void failed(const LoadError &error);
  void applyPreferences();

  WebViewKind kind_;
  Rect frame_;
  bool hidden_ = false;
  WebPreferences preferences_;
  GObjectPtr<GtkFrame> frameWidget_;
  WebKitWebView *webkitView_ = nullptr;  // owned by frameWidget_
  GObjectPtr<GtkCssProvider> borderStyle_;
  bool loadFailed_ = false;
  std::weak_ptr<NavigationDelegate> navigationDelegate_;
  std::weak_ptr<FrameLoadDelegate> frameLoadDelegate_;
};

}  // namespace sorvane::platform::webview
