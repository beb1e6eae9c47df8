// What a view controller builds its views with: a plain root view and the two
// kinds of web view. The desktop's toolkit is one; tests bring their own.
#pragma once

#include "platform/webview/geometry.hpp"
#include "platform/webview/web_view.hpp"

#include <memory>

namespace sorvane::platform::webview {

class RootView {
 public:
  virtual ~RootView() = default;
  virtual Rect bounds() const = 0;
  // The root view shows the subview; the subview's owner keeps it.
  virtual void addSubview(WebView &view) = 0;
};

enum class WebViewKind { modern, legacy };

class ViewToolkit {
 public:
  virtual ~ViewToolkit() = default;
  virtual std::unique_ptr<RootView> make_root_view() = 0;
  virtual std::shared_ptr<WebView> make_web_view(WebViewKind kind, const Rect &frame,
                                                 const WebViewConfiguration &configuration) = 0;
};

}  // namespace sorvane::platform::webview
