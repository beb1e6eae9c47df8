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

platform::quicklook::Error host_error(const LoadError &error) {
  return {error.domain, error.code, error.description};
}

bool has_file_scheme(const std::string &url) {
  const auto colon = url.find(':');
  return colon != std::string::npos && url.compare(0, colon, "file") == 0;
}

}  // namespace

// The request is completed first; the view appears only after kShowDelay.
void PreviewViewController::webViewDidFinish(WebView &) {
  complete_pending(std::nullopt);
  schedule_showing_web_view();
}

void PreviewViewController::schedule_showing_web_view() {
  // Weakly: a closed window's controller goes at once, not when the delay is
  // over, and never outlives the settings it points at.
  environment_.main_queue->asyncAfter(kShowDelay, [weak = weak_from_this()] {
    const auto self = weak.lock();
    if (self && self->web_view_) self->web_view_->setHidden(false);
  });
}

void PreviewViewController::webViewDidFail(WebView &, const LoadError &error) {
  // With no handler waiting, the failure is dropped and the view stays as it is. Otherwise the
  // view is shown at once, without the delay.
  if (!handler_) return;
  complete_pending(host_error(error));
  if (web_view_) web_view_->setHidden(false);
}

void PreviewViewController::webViewDidFinishLoad(WebView &) { complete_pending(std::nullopt); }

void PreviewViewController::webViewDidFailLoad(WebView &, const LoadError &error) {
  complete_pending(host_error(error));
}

// Each load the controller starts itself pays for one navigation: with a count of 1 the first
// match passes and brings it to 0, and a second one to the same address is judged like any other.
// A navigation that does not match leaves the count alone.
bool PreviewViewController::is_own_load(const NavigationAction &action) {
  if (own_loads_pending_ == 0 || action.navigationType != NavigationType::other || action.requestURL != own_load_url_)
    return false;
  --own_loads_pending_;
  return true;
}

void PreviewViewController::webViewDecidePolicy(WebView &, const NavigationAction &action,
                                                DecisionHandler decisionHandler) {
  // Must come first: the controller's own loads are no clicked links, so the test below would
  // cancel them.
  if (is_own_load(action)) {
    decisionHandler(PolicyDecision::allow);
    return;
  }
  // The document leaves the view only for a link a person clicked: never
  // for a refresh, a script or a form of the page.
  if (action.navigationType != NavigationType::linkActivated || !action.user_gesture) {
    decisionHandler(PolicyDecision::cancel);
    return;
  }
  // This test also catches a missing address, so the code below can read requestURL.
  if (settings().openInlineLink || !action.requestURL || has_file_scheme(*action.requestURL)) {
    decisionHandler(PolicyDecision::allow);
    return;
  }
  const std::string &url = *action.requestURL;
  if (environment_.platform.is_modern()) {
    // The link leaves the preview through the launcher or not at all.
    if (launcher_service_) launcher_service_->open(url, [](bool) {});
    decisionHandler(PolicyDecision::cancel);
    return;
  }
  const bool opened = environment_.open_with_workspace && environment_.open_with_workspace(url);
  // If no handler is set or the desktop does not take the address, the link loads in the view
  // instead.
  decisionHandler(opened ? PolicyDecision::cancel : PolicyDecision::allow);
}

}  // namespace sorvane::preview
