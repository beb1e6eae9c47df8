/*
 * Turns a Markdown file or text bundle into a page and delivers it by one of two routes, both
 * rendering through page_or_error. The view route needs loadView first; preparePreviewOfFile then
 * stores the caller's handler and hands the page to the web view, whose load callbacks finish the
 * request through complete_pending. refresh_preview repeats the render for the path stored by the
 * last request. The data route, providePreview, answers directly and touches neither the view nor
 * a pending request.
 */
#include "preview/preview_view_controller.hpp"

#include "platform/appearance/interface_style.hpp"
#include "platform/uti/text_bundle.hpp"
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
  // "/" has no filename either, but its parent is itself, so it is returned unchanged.
  if (!url.has_filename() && url.has_parent_path() && url.parent_path() != url.root_path()) return url.parent_path();
  return url;
}

}  // namespace

std::shared_ptr<PreviewViewController> PreviewViewController::make(PreviewEnvironment environment) {
  // The constructor is private, so std::make_shared cannot reach it. Shared ownership must exist
  // before loadView, which gives the web view a weak pointer to the controller.
  return std::shared_ptr<PreviewViewController>(new PreviewViewController(std::move(environment)));
}

PreviewViewController::PreviewViewController(PreviewEnvironment environment) : environment_(std::move(environment)) {
  // After this neither pointer is null, which settings() relies on when it dereferences. The
  // controller does not own what they point at, so both must outlive it.
  if (environment_.settings == nullptr) environment_.settings = &Settings::shared();
  if (environment_.main_queue == nullptr) environment_.main_queue = &platform::dispatch::mainQueue();
}

PreviewViewController::~PreviewViewController() { settings().stopMonitorChange(); }

void PreviewViewController::loadView() {
  // A second call would replace the root view and the web view under a running preview. The
  // toolkit has no default and must be set before the first call; the data route does without one.
  if (view_) return;
  view_ = environment_.toolkit->make_root_view();
  settings().startMonitorChange();
  if (environment_.platform.is_modern() && environment_.bind_launcher_service)
    launcher_service_ = environment_.bind_launcher_service();

  const Settings::Size size = settings().qlWindowSize();
  preferred_content_size_ = size;

  Rect frame = view_->bounds();
  if (!environment_.platform.is_modern()) frame = frame.insetBy(2, 2);

  // The choice is made once, so a later change of the setting does not build the other view.
  // show_page therefore tests the pointers as well as the setting.
  if (settings().useLegacyPreview) make_legacy_web_view(frame);
  else make_modern_web_view(frame);
}

// Neither web view takes keyboard focus: the host's window keeps it.
void PreviewViewController::make_legacy_web_view(const Rect &frame) {
  using namespace platform::webview;
  WebViewConfiguration configuration;
  configuration.canBecomeKeyView = false;
  legacy_web_view_ = environment_.toolkit->make_web_view(WebViewKind::legacy, frame, configuration);
  legacy_web_view_->setAutoresizingMask(flexibleHeight | flexibleWidth);

  WebPreferences preferences = legacy_web_view_->preferences();
  preferences.javaScriptEnabled = false;
  preferences.allowsAirPlayForMediaPlayback = false;
  preferences.plugInsEnabled = false;
  preferences.loadsImagesAutomatically = true;
  legacy_web_view_->setPreferences(preferences);

  view_->addSubview(*legacy_web_view_);
  // The controller owns the view, so a strong pointer back would keep both alive for ever.
  legacy_web_view_->setFrameLoadDelegate(weak_from_this());
  legacy_web_view_->setDrawsBackground(false);
}

void PreviewViewController::make_modern_web_view(const Rect &frame) {
  using namespace platform::webview;
  WebViewConfiguration configuration;
  configuration.canBecomeKeyView = false;
  // Scripts only make sense in pages that may carry their own HTML, and are
  // needed there for embedded images.
  configuration.preferences.javaScriptEnabled = settings().unsafeHTMLOption && settings().inlineImageExtension;
  configuration.preferences.allowsAirPlayForMediaPlayback = false;
  web_view_ = environment_.toolkit->make_web_view(WebViewKind::modern, frame, configuration);
  web_view_->setAutoresizingMask(flexibleHeight | flexibleWidth);

  LayerStyle layer;
  layer.wantsLayer = true;
  if (environment_.platform.is_modern()) {
    layer.borderWidth = 0;
  } else {
    layer.borderColor = kGridColor;
    layer.borderWidth = 1;
  }
  web_view_->set_layer_style(layer);
  web_view_->setNavigationDelegate(weak_from_this());
  view_->addSubview(*web_view_);
}

// The service is not bound again, because loadView returns early once the view exists. On a modern
// platform, later clicks on outside links are then cancelled without being opened.
void PreviewViewController::viewDidDisappear() { launcher_service_.reset(); }

std::string PreviewViewController::renderMD(const fs::path &requested) {
  const fs::path url = without_trailing_separator(requested);
  OSLog::quickLookExtension().info("Generating preview for file %{public}s", url.string());

  // A desktop that reports no style counts as light; any value other than "Light" renders dark.
  const std::string style = platform::interface_style().value_or("Light");
  const std::optional<std::string> type = platform::type_identifier(url);
  const fs::path source = type == platform::kTextBundleType ? platform::text_bundle_source(url) : url;
  const Appearance appearance = style == "Light" ? Appearance::light : Appearance::dark;
  // Checks the resolved text file, since a bundle is itself a folder and would be refused. It
  // comes before the render so that an oversize file is never loaded.
  ensure_readable(source);

  // For "/d/Notes.textbundle" holding text.md, the render gets the folder "/d/Notes.textbundle",
  // while the complete page gets the name "Notes.textbundle" and the folder "/d".
  const std::string body = settings().render(source, appearance, source.parent_path().string());
  return settings().getCompleteHTML(url.filename().string(), body, "", "", url.parent_path(), appearance);
}

std::string PreviewViewController::render_page(const fs::path &url) {
  return environment_.page_renderer ? environment_.page_renderer(url) : renderMD(url);
}

std::variant<std::string, platform::quicklook::Error> PreviewViewController::page_or_error(const fs::path &url) {
  try {
    // Whatever the render throws becomes an error value here, so callers need no exception
    // handling of their own.
    return render_page(url);
  } catch (...) {
    return error_from_exception(std::current_exception());
  }
}

std::optional<std::string> PreviewViewController::getBundleContents(const std::string &forResource,
                                                                    const std::string &ofType) {
  return settings().getBundleContents(forResource, ofType);
}

void PreviewViewController::preparePreviewOfFile(const fs::path &named, CompletionHandler completionHandler) {
  const fs::path url = absolute_document_path(named);
  // One request at a time: a request still loading is told it was replaced,
  // so that nobody waits for it for ever.
  if (handler_) complete_pending(cancelled_error());
  // Stored only after the old request was completed, or complete_pending would cancel the new one.
  // The path is kept even if the render then fails, so a refresh can show the document once it is
  // readable.
  handler_ = completionHandler;
  previewed_url_ = url;

  auto page = page_or_error(url);
  if (const auto *error = std::get_if<platform::quicklook::Error>(&page)) {
    // Completed here, so a later page load must not complete it again.
    handler_ = nullptr;
    completionHandler(*error);
    show_failure(url, *error);
    return;
  }

  // Success is not reported here: the handler waits for the web view's load callback. Without a
  // view no callback would come, so the request ends at once.
  if (!show_page(std::get<std::string>(page), url, false)) complete_pending(no_view_error());
}

void PreviewViewController::refresh_preview(CompletionHandler completionHandler) {
  // With no earlier request there is nothing to refresh, and the handler is not called. Otherwise
  // handler_ stays untouched, so a request still loading is completed by its own callback.
  if (!previewed_url_) return;
  const fs::path url = *previewed_url_;
  auto page = page_or_error(url);
  if (const auto *error = std::get_if<platform::quicklook::Error>(&page)) {
    show_failure(url, *error);
    if (completionHandler) completionHandler(*error);
    return;
  }
  show_page(std::get<std::string>(page), url, true);
  if (completionHandler) completionHandler(std::nullopt);
}

bool PreviewViewController::show_page(const std::string &html, const fs::path &url, bool in_place) {
  if (settings().useLegacyPreview && legacy_web_view_) {
    legacy_web_view_->loadHTMLString(kLegacyPrefix + html, std::nullopt);
    return true;
  }
  if (!web_view_) return false;
  // A new page shows once it has loaded; a new version of the shown one
  // takes its place.
  if (!in_place) web_view_->setHidden(true);
  load_own_page(html, url, in_place);
  return true;
}

void PreviewViewController::load_own_page(const std::string &html, const fs::path &url, bool in_place) {
  const std::string base = folder_url(without_trailing_separator(url).parent_path());
  // Navigations still awaited for another folder can no longer match own_load_url_, so their count
  // is dropped. Within one folder it adds up: a page and a refresh handed over before either is
  // decided give 2, and is_own_load lets two through before it refuses.
  if (base != own_load_url_) own_loads_pending_ = 0;
  own_load_url_ = base;
  // Counted before the load starts, so the navigation is recognised even if the view asks about it
  // during the call.
  ++own_loads_pending_;
  if (in_place) web_view_->reloadHTMLString(html, base);
  else web_view_->loadHTMLString(html, base);
}

void PreviewViewController::show_failure(const fs::path &url, const platform::quicklook::Error &error) {
  // The legacy view shows no error page; there the handler alone carries the reason.
  if (!web_view_) return;
  load_own_page(error_page(without_trailing_separator(url).filename().string(), error.localizedDescription), url,
                false);
  // Shown at once, without the delay a rendered page gets, as the view may still be hidden from an
  // earlier request.
  web_view_->setHidden(false);
}

void PreviewViewController::providePreview(const platform::quicklook::QLFilePreviewRequest &request,
                                           ReplyHandler completionHandler) {
  using namespace platform::quicklook;
  settings().initFromDefaults();
  auto page = page_or_error(absolute_document_path(request.fileURL()));
  if (const auto *error = std::get_if<Error>(&page)) {
    completionHandler(std::nullopt, *error);
    return;
  }
  const Settings::Size size = settings().qlWindowSize();
  // The page moves into the reply's closure, so the reply stays valid after this method returns.
  // Each call of the closure returns a copy, leaving the page in place for another.
  QLPreviewReply reply(kHTMLContentType, ContentSize{size.width, size.height},
                       [html = std::move(std::get<std::string>(page))] { return html; });
  reply.setStringEncoding(StringEncoding::utf8);
  completionHandler(std::optional<QLPreviewReply>(std::move(reply)), std::nullopt);
}

void PreviewViewController::complete_pending(const std::optional<platform::quicklook::Error> &error) {
  // The handler is taken out before it runs, so one that starts a new request does not have its
  // successor erased. A second completion finds none and does nothing.
  Handler pending = std::move(handler_);
  handler_ = nullptr;
  if (pending) pending(error);
}

}  // namespace sorvane::preview
