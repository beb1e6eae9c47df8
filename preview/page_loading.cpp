// How a view-based request completes, and where clicked links go.
#include "preview/preview_view_controller.hpp"

#include <cstdio>

namespace sorvane::preview {

using platform::webview::DecisionHandler;
using platform::webview::LoadError;
using platform::webview::NavigationAction;
using platform::webview::NavigationType;
using platform::webview::PolicyDecision;
using platform::webview::WebView;

namespace {

platform::quicklook::Error hostError(const LoadError &error) {
  return {error.domain, error.code, error.description};
}

bool has_file_scheme(const std::string &url) {
  const auto colon = url.find(':');
  return colon != std::string::npos && url.compare(0, colon, "file") == 0;
}

}  // namespace

void PreviewViewController::webViewDidFinish(WebView &) {
  completePending(std::nullopt);
  scheduleShowingWebView();
}

void PreviewViewController::scheduleShowingWebView() {
  environment_.mainQueue->asyncAfter(kShowDelay, [self = shared_from_this()] {
    if (self->webView_) self->webView_->setHidden(false);
  });
}

void PreviewViewController::webViewDidFail(WebView &, const LoadError &error) {
  if (!handler_) return;
  completePending(hostError(error));
  if (webView_) webView_->setHidden(false);
}

void PreviewViewController::webViewDidFinishLoad(WebView &) { completePending(std::nullopt); }

void PreviewViewController::webViewDidFailLoad(WebView &, const LoadError &error) { completePending(hostError(error)); }

bool PreviewViewController::isOwnLoad(const NavigationAction &action) {
  if (ownLoadsPending_ == 0 || action.navigationType != NavigationType::other || action.requestURL != ownLoadURL_)
    return false;
  --ownLoadsPending_;
  return true;
}

void PreviewViewController::webViewDecidePolicy(WebView &, const NavigationAction &action,
                                                DecisionHandler decisionHandler) {
  if (isOwnLoad(action)) {
    decisionHandler(PolicyDecision::allow);
    return;
  }
  // The document leaves the view only for a link a person clicked: never
  // for a refresh, a script or a form of the page.
  if (action.navigationType != NavigationType::linkActivated || !action.user_gesture) {
    decisionHandler(PolicyDecision::cancel);
    return;
  }
  if (settings().openInlineLink || !action.requestURL || has_file_scheme(*action.requestURL)) {
    decisionHandler(PolicyDecision::allow);
    return;
  }
  const std::string &url = *action.requestURL;
  if (environment_.platform.is_modern()) {
    // The link leaves the preview through the launcher or not at all.
    if (launcherService_) launcherService_->open(url, [](bool) {});
    decisionHandler(PolicyDecision::cancel);
    return;
  }
  const bool opened = environment_.openWithWorkspace && environment_.openWithWorkspace(url);
  decisionHandler(opened ? PolicyDecision::cancel : PolicyDecision::allow);
}

}  // namespace sorvane::preview
