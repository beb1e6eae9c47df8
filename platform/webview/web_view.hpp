// A view that shows one HTML page, with the callbacks its owner answers: the
// navigation delegate of a modern view (load finished or failed, and a policy
// decision before every navigation), or the frame-load delegate of a legacy
// view (load finished or failed only, so the view decides navigations itself).
#pragma once

#include "platform/colour/colour.hpp"
#include "platform/webview/geometry.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sorvane::platform::webview {

struct WebPreferences {
  // The page's own scripts; the view's owner may always run its own.
  bool javaScriptEnabled = true;
  bool loadsImagesAutomatically = true;
  // Neither has a meaning on this platform; they are kept so that a view
  // reports what its owner asked for.
  bool plugInsEnabled = false;
  bool allowsAirPlayForMediaPlayback = true;
  bool operator==(const WebPreferences &) const = default;
};

struct WebViewConfiguration {
  WebPreferences preferences;
  // Whether the view takes part in keyboard focus.
  bool canBecomeKeyView = true;
};

// The view's own border.
struct LayerStyle {
  bool wantsLayer = false;
  double borderWidth = 0;
  std::optional<colour::RGBA> borderColor;
};

// The colour the desktop draws grid lines and separators in.
inline constexpr colour::RGBA kGridColor{0.8, 0.8, 0.8, 1.0};

struct LoadError {
  std::string domain;
  long code = 0;
  std::string description;
  bool operator==(const LoadError &) const = default;
};

enum class NavigationType { linkActivated, formSubmitted, backForward, reload, formResubmitted, other };

struct NavigationAction {
  NavigationType navigationType = NavigationType::other;
  // The URL of the request; none when the request has no URL.
  std::optional<std::string> requestURL;
  // Whether a person asked for it (a click or a key), rather than the page.
  bool user_gesture = true;
};

enum class PolicyDecision { allow, cancel };
// Called exactly once per navigation.
using DecisionHandler = std::function<void(PolicyDecision)>;

class WebView;

class NavigationDelegate {
 public:
  virtual ~NavigationDelegate() = default;
  virtual void webViewDidFinish(WebView &webView) = 0;
  // A failure before or after the page was committed.
  virtual void webViewDidFail(WebView &webView, const LoadError &error) = 0;
  virtual void webViewDecidePolicy(WebView &webView, const NavigationAction &action,
                                   DecisionHandler decisionHandler) = 0;
};

class FrameLoadDelegate {
 public:
  virtual ~FrameLoadDelegate() = default;
  virtual void webViewDidFinishLoad(WebView &webView) = 0;
  virtual void webViewDidFailLoad(WebView &webView, const LoadError &error) = 0;
};

class WebView {
 public:
  virtual ~WebView() = default;

  // A page with relative URLs resolved against `baseURL`; without one they
  // do not resolve. Pages load in the order they are handed over, reloads
  // included, so the last one handed over is the one that stays.
  virtual void loadHTMLString(const std::string &html, const std::optional<std::string> &baseURL) = 0;
  // A new version of the page shown now: the reader stays where they were.
  virtual void reloadHTMLString(const std::string &html, const std::optional<std::string> &baseURL) {
    loadHTMLString(html, baseURL);
  }

  virtual Rect frame() const = 0;
  virtual void setAutoresizingMask(unsigned mask) = 0;
  virtual void setHidden(bool hidden) = 0;
  virtual bool isHidden() const = 0;
  virtual void set_layer_style(const LayerStyle &style) = 0;
  // Off: the page is drawn over a transparent background.
  virtual void setDrawsBackground(bool draws) = 0;
  virtual WebPreferences preferences() const = 0;
  virtual void setPreferences(const WebPreferences &preferences) = 0;

  // Delegates are not owned: a view outlived by its delegate calls nothing.
  virtual void setNavigationDelegate(std::weak_ptr<NavigationDelegate> delegate) = 0;
  virtual void setFrameLoadDelegate(std::weak_ptr<FrameLoadDelegate> delegate) = 0;
};

}  // namespace sorvane::platform::webview
