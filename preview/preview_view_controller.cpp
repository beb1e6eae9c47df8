#include "preview/preview_view_controller.hpp"

#include "platform/appearance/interface_style.hpp"
#include "platform/uti/type_identifier.hpp"
#include "preview/document_access.hpp"
#include "preview/error_page.hpp"
#include "preview/preview_errors.hpp"
#include "rendering/log_categories.hpp"

#include <variant>

namespace sorvane::preview {

namespace fs = std::filesystem;
using platform::webview::Rect;
using rendering::Appearance;
using rendering::OSLog;
using rendering::Settings;

namespace {

// "dir/Notes.textbundle/" names the bundle, not an empty file inside it.
fs::path without_trailing_separator(const fs::path &url) {
  if (!url.has_filename() && url.has_parent_path() && url.parent_path() != url.root_path()) return url.parent_path();
  return url;
}

}  // namespace

std::shared_ptr<PreviewViewController> PreviewViewController::make(PreviewEnvironment environment) {
  return std::shared_ptr<PreviewViewController>(new PreviewViewController(std::move(environment)));
}

PreviewViewController::PreviewViewController(PreviewEnvironment environment) : environment_(std::move(environment)) {
  if (environment_.settings == nullptr) environment_.settings = &Settings::shared();
  if (environment_.mainQueue == nullptr) environment_.mainQueue = &platform::dispatch::mainQueue();
}

PreviewViewController::~PreviewViewController() { settings().stopMonitorChange(); }

void PreviewViewController::loadView() {
  if (view_) return;
  view_ = environment_.toolkit->make_root_view();
  settings().startMonitorChange();
  if (environment_.platform.is_modern() && environment_.bindLauncherService)
    launcherService_ = environment_.bindLauncherService();

  const Settings::Size size = settings().qlWindowSize();
  preferredContentSize_ = size;

  Rect frame = view_->bounds();
  if (!environment_.platform.is_modern()) frame = frame.insetBy(2, 2);

  if (settings().useLegacyPreview) makeLegacyWebView(frame);
  else makeModernWebView(frame);
}

// Neither web view takes keyboard focus: the host's window keeps it.
void PreviewViewController::makeLegacyWebView(const Rect &frame) {
  using namespace platform::webview;
  WebViewConfiguration configuration;
  configuration.canBecomeKeyView = false;
  legacyWebView_ = environment_.toolkit->make_web_view(WebViewKind::legacy, frame, configuration);
  legacyWebView_->setAutoresizingMask(flexibleHeight | flexibleWidth);

  WebPreferences preferences = legacyWebView_->preferences();
  preferences.javaScriptEnabled = false;
  preferences.allowsAirPlayForMediaPlayback = false;
  preferences.plugInsEnabled = false;
  preferences.loadsImagesAutomatically = true;
  legacyWebView_->setPreferences(preferences);

  view_->addSubview(*legacyWebView_);
  legacyWebView_->setFrameLoadDelegate(weak_from_this());
  legacyWebView_->setDrawsBackground(false);
}

void PreviewViewController::makeModernWebView(const Rect &frame) {
  using namespace platform::webview;
  WebViewConfiguration configuration;
  configuration.canBecomeKeyView = false;
  // Scripts only make sense in pages that may carry their own HTML, and are
  // needed there for embedded images.
  configuration.preferences.javaScriptEnabled = settings().unsafeHTMLOption && settings().inlineImageExtension;
  configuration.preferences.allowsAirPlayForMediaPlayback = false;
  webView_ = environment_.toolkit->make_web_view(WebViewKind::modern, frame, configuration);
  webView_->setAutoresizingMask(flexibleHeight | flexibleWidth);

  LayerStyle layer;
  layer.wantsLayer = true;
  if (environment_.platform.is_modern()) {
    layer.borderWidth = 0;
  } else {
    layer.borderColor = kGridColor;
    layer.borderWidth = 1;
  }
  webView_->set_layer_style(layer);
  webView_->setNavigationDelegate(weak_from_this());
  view_->addSubview(*webView_);
}

void PreviewViewController::viewDidDisappear() { launcherService_.reset(); }

std::string PreviewViewController::renderMD(const fs::path &requested) {
  const fs::path url = without_trailing_separator(requested);
  OSLog::quickLookExtension().info("Generating preview for file %{public}s", url.string());

  const std::string style = platform::interface_style().value_or("Light");
  const std::optional<std::string> type = platform::type_identifier(url);
  const fs::path source = type == platform::kTextBundleType ? textBundleSource(url) : url;
  const Appearance appearance = style == "Light" ? Appearance::light : Appearance::dark;
  ensureReadable(source);

  const std::string body = settings().render(source, appearance, source.parent_path().string());
  return settings().getCompleteHTML(url.filename().string(), body, "", "", url.parent_path(), appearance);
}

std::string PreviewViewController::renderPage(const fs::path &url) {
  return environment_.pageRenderer ? environment_.pageRenderer(url) : renderMD(url);
}

std::variant<std::string, platform::quicklook::Error> PreviewViewController::pageOrError(const fs::path &url) {
  try {
    return renderPage(url);
  } catch (...) {
    return errorFromException(std::current_exception());
  }
}

std::optional<std::string> PreviewViewController::getBundleContents(const std::string &forResource,
                                                                    const std::string &ofType) {
  return settings().getBundleContents(forResource, ofType);
}

void PreviewViewController::preparePreviewOfFile(const fs::path &url, CompletionHandler completionHandler) {
  // One request at a time: a request still loading is told it was replaced,
  // so that nobody waits for it for ever.
  if (handler_) completePending(cancelledError());
  handler_ = completionHandler;
  previewedURL_ = url;

  auto page = pageOrError(url);
  if (const auto *error = std::get_if<platform::quicklook::Error>(&page)) {
    // Completed here, so a later page load must not complete it again.
    handler_ = nullptr;
    completionHandler(*error);
    showFailure(url, *error);
    return;
  }

  const std::string &html = std::get<std::string>(page);
  if (settings().useLegacyPreview && legacyWebView_) {
    legacyWebView_->loadHTMLString(kLegacyPrefix + html, std::nullopt);
  } else if (webView_) {
    webView_->setHidden(true);
    loadOwnPage(html, url, false);
  } else {
    completePending(noViewError());
  }
}

void PreviewViewController::refreshPreview(CompletionHandler completionHandler) {
  if (!previewedURL_) return;
  const fs::path url = *previewedURL_;
  auto page = pageOrError(url);
  if (const auto *error = std::get_if<platform::quicklook::Error>(&page)) {
    showFailure(url, *error);
    if (completionHandler) completionHandler(*error);
    return;
  }
  const std::string &html = std::get<std::string>(page);
  if (settings().useLegacyPreview && legacyWebView_) legacyWebView_->loadHTMLString(kLegacyPrefix + html, std::nullopt);
  else if (webView_) loadOwnPage(html, url, true);
  if (completionHandler) completionHandler(std::nullopt);
}

void PreviewViewController::loadOwnPage(const std::string &html, const fs::path &url, bool inPlace) {
  const std::string base = folderURL(without_trailing_separator(url).parent_path());
  if (base != ownLoadURL_) ownLoadsPending_ = 0;
  ownLoadURL_ = base;
  ++ownLoadsPending_;
  if (inPlace) webView_->reloadHTMLString(html, base);
  else webView_->loadHTMLString(html, base);
}

void PreviewViewController::showFailure(const fs::path &url, const platform::quicklook::Error &error) {
  if (!webView_) return;
  loadOwnPage(errorPage(without_trailing_separator(url).filename().string(), error.localizedDescription), url,
              false);
  webView_->setHidden(false);
}

void PreviewViewController::providePreview(const platform::quicklook::QLFilePreviewRequest &request,
                                           ReplyHandler completionHandler) {
  using namespace platform::quicklook;
  settings().initFromDefaults();
  auto page = pageOrError(request.fileURL());
  if (const auto *error = std::get_if<Error>(&page)) {
    completionHandler(std::nullopt, *error);
    return;
  }
  const Settings::Size size = settings().qlWindowSize();
  QLPreviewReply reply(kHTMLContentType, ContentSize{size.width, size.height},
                       [html = std::move(std::get<std::string>(page))] { return html; });
  reply.setStringEncoding(StringEncoding::utf8);
  completionHandler(std::optional<QLPreviewReply>(std::move(reply)), std::nullopt);
}

void PreviewViewController::completePending(const std::optional<platform::quicklook::Error> &error) {
  Handler pending = std::move(handler_);
  handler_ = nullptr;
  if (pending) pending(error);
}

}  // namespace sorvane::preview
