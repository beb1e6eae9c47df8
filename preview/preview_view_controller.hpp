// The previewer's principal controller: renders a Markdown file or text
// bundle and shows the page in its own web view, or hands it back as HTML
// data. Page loading and link handling are in page_loading.cpp.
#pragma once

#include "platform/dispatch/main_queue.hpp"
#include "platform/quicklook/previewing_controller.hpp"
#include "platform/system/platform_version.hpp"
#include "platform/webview/toolkit.hpp"
#include "platform/webview/web_view.hpp"
#include "preview/launcher_service.hpp"
#include "rendering/settings.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace sorvane::preview {

// What the controller is built over; the desktop's by default, so a host
// only names its toolkit.
struct PreviewEnvironment {
  platform::webview::ViewToolkit *toolkit = nullptr;
  rendering::Settings *settings = nullptr;  // Settings::shared() when none
  platform::dispatch::Queue *main_queue = nullptr;  // the GLib main queue when none
  platform::PlatformVersion platform = platform::PlatformVersion::current();
  std::function<std::shared_ptr<LauncherService>()> bind_launcher_service = preview::bind_launcher_service;
  std::function<bool(const std::string &)> open_with_workspace = preview::open_with_workspace;
  // Makes the page in place of `renderMD`; for exercising render failures.
  std::function<std::string(const std::filesystem::path &)> page_renderer;
};

class PreviewViewController : public platform::quicklook::QLPreviewingController,
                              public platform::webview::NavigationDelegate,
                              public platform::webview::FrameLoadDelegate,
                              public std::enable_shared_from_this<PreviewViewController> {
 public:
  using Handler = CompletionHandler;

  static constexpr const char *kLegacyPrefix = "LEGACY VIEW ";
  // Before a finished page shows, so the view never flashes a half-drawn one.
  static constexpr std::chrono::milliseconds kShowDelay{100};

  // The controller must live in a shared_ptr: delegates and delayed tasks
  // refer to it.
  static std::shared_ptr<PreviewViewController> make(PreviewEnvironment environment);
  ~PreviewViewController() override;
  PreviewViewController(const PreviewViewController &) = delete;
  PreviewViewController &operator=(const PreviewViewController &) = delete;

  const char *nibName() const { return "PreviewViewController"; }
  // Builds the root view and exactly one web view; runs once.
  void loadView();
  void viewDidDisappear();

  // --- QLPreviewingController ---
  void preparePreviewOfFile(const std::filesystem::path &url, CompletionHandler completionHandler) override;
  void providePreview(const platform::quicklook::QLFilePreviewRequest &request, ReplyHandler completionHandler) override;

  // Renders the document of the last view-based request again and puts the
  // new page in place of the old one: the view stays shown and the reader
  // keeps their place. The handler hears of a failure at once, and of
  // success once the page is handed over. For a host that follows the file.
  void refresh_preview(CompletionHandler completionHandler);

  // The complete page for a file or text bundle; throws what the render
  // throws, and UnreadableDocument when there is no file it can read.
  std::string renderMD(const std::filesystem::path &url);
  // A resource of the application's bundle as UTF-8 text.
  std::optional<std::string> getBundleContents(const std::string &forResource, const std::string &ofType);

  // --- Page loading and link handling (page_loading.cpp) ---
  void webViewDidFinish(platform::webview::WebView &webView) override;
  void webViewDidFail(platform::webview::WebView &webView, const platform::webview::LoadError &error) override;
  void webViewDecidePolicy(platform::webview::WebView &webView, const platform::webview::NavigationAction &action,
                           platform::webview::DecisionHandler decisionHandler) override;
  void webViewDidFinishLoad(platform::webview::WebView &webView) override;
  void webViewDidFailLoad(platform::webview::WebView &webView, const platform::webview::LoadError &error) override;

  // --- Stored state ---
  const std::shared_ptr<platform::webview::WebView> &webView() const { return web_view_; }
  const std::shared_ptr<platform::webview::WebView> &legacyWebView() const { return legacy_web_view_; }
  bool has_pending_handler() const { return static_cast<bool>(handler_); }
  const std::shared_ptr<LauncherService> &launcherService() const { return launcher_service_; }
  platform::webview::RootView *view() const { return view_.get(); }
  rendering::Settings::Size preferredContentSize() const { return preferred_content_size_; }
  rendering::Settings &settings() const { return *environment_.settings; }

 private:
  explicit PreviewViewController(PreviewEnvironment environment);

  void make_legacy_web_view(const platform::webview::Rect &frame);
  void make_modern_web_view(const platform::webview::Rect &frame);
  // Completes the pending request once and forgets it.
  void complete_pending(const std::optional<platform::quicklook::Error> &error);
  void schedule_showing_web_view();
  std::string render_page(const std::filesystem::path &url);
  std::variant<std::string, platform::quicklook::Error> page_or_error(const std::filesystem::path &url);
  // Hands a rendered page to the view the settings choose; false when there
  // is none. `in_place` replaces the page shown now.
  bool show_page(const std::string &html, const std::filesystem::path &url, bool in_place);
  // Loads a page of the controller's own into the modern view; `in_place`
  // keeps the reader's place in the page it replaces.
  void load_own_page(const std::string &html, const std::filesystem::path &url, bool in_place);
  // In the modern view, a document that cannot be rendered shows why.
  void show_failure(const std::filesystem::path &url, const platform::quicklook::Error &error);
  bool is_own_load(const platform::webview::NavigationAction &action);

  PreviewEnvironment environment_;
  // Before the web views, so that they go first: a web view leaves the root
  // view that holds it.
  std::unique_ptr<platform::webview::RootView> view_;
  std::shared_ptr<platform::webview::WebView> web_view_;
  std::shared_ptr<platform::webview::WebView> legacy_web_view_;
  Handler handler_;
  std::shared_ptr<LauncherService> launcher_service_;
  std::optional<std::filesystem::path> previewed_url_;
  // The base URL of the pages the controller has handed to the modern view,
  // and how many of their navigations it has not yet been asked about: a
  // refresh can hand over a page before the last one was decided.
  std::string own_load_url_;
  int own_loads_pending_ = 0;
  rendering::Settings::Size preferred_content_size_;
};

}  // namespace sorvane::preview
