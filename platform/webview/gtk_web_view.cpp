/*
 * Puts HTML pages into a WebKitGTK view inside a GTK frame and passes the outcome of each load to
 * the owner's delegate. Pages go in through load_now(), either directly or after load_in_turn()
 * has asked the old page for its scroll position; loads_waiting_ makes later loads queue behind
 * such a request. WebKit's signals return through static callbacks, where load_failed_ ties a
 * failure to the "finished" that follows it. Signals and scripts hold a plain pointer to the view,
 * so the destructor has to cut them off.
 */
#include "platform/webview/gtk_web_view.hpp"

#include "platform/c_boundary.hpp"
#include "platform/webview/web_context.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace sorvane::platform::webview {

namespace {

NavigationType navigation_type(WebKitNavigationType type) {
  switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return NavigationType::linkActivated;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return NavigationType::formSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return NavigationType::backForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return NavigationType::reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return NavigationType::formResubmitted;
    default: return NavigationType::other;
  }
}

// Answers the decision once; a handler dropped without an answer lets the
// navigation go on, as an unanswered decision would.
DecisionHandler decision_handler(WebKitPolicyDecision *decision) {
  struct Pending {
    GObjectOwner<WebKitPolicyDecision> decision;
    bool answered = false;
    ~Pending() {
      if (!answered) webkit_policy_decision_use(decision.get());
    }
  };
  // A std::function needs a copyable target, so all copies of the handler share one Pending. An
  // answer through one copy counts for the others, and the destructor runs when the last copy
  // goes.
  auto pending = std::make_shared<Pending>();
  // The extra reference keeps the decision alive after the signal handler has returned, so the
  // delegate may answer later.
  pending->decision.reset(WEBKIT_POLICY_DECISION(g_object_ref(decision)));
  return [pending](PolicyDecision answer) {
    if (pending->answered) return;
    pending->answered = true;
    if (answer == PolicyDecision::allow) webkit_policy_decision_use(pending->decision.get());
    else webkit_policy_decision_ignore(pending->decision.get());
  };
}

std::string css_colour(const colour::RGBA &colour) {
  char text[64];
  // Channels run from 0 to 1 and CSS wants 0 to 255: a red of 0.8 becomes 204. Rounding rather
  // than truncating keeps a product just below a whole number from losing a step.
  std::snprintf(text, sizeof text, "rgba(%d,%d,%d,%.3f)", static_cast<int>(std::lround(colour.red * 255)),
                static_cast<int>(std::lround(colour.green * 255)), static_cast<int>(std::lround(colour.blue * 255)),
                colour.alpha);
  return text;
}

// The world the view's own scripts run in, apart from the page's.
constexpr const char *kViewScriptWorld = "sorvane-view";

}  // namespace

NavigationAction navigation_action(WebKitNavigationPolicyDecision *decision) {
  WebKitNavigationAction *action = webkit_navigation_policy_decision_get_navigation_action(decision);
  NavigationAction result;
  result.navigationType = navigation_type(webkit_navigation_action_get_navigation_type(action));
  result.user_gesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
  if (WebKitURIRequest *request = webkit_navigation_action_get_request(action)) {
    const char *uri = webkit_uri_request_get_uri(request);
    // A null URI and an empty one both leave requestURL unset, so the delegate has one case of "no
    // URL" to handle.
    if (uri != nullptr && *uri != '\0') result.requestURL = uri;
  }
  return result;
}

GtkWebView::GtkWebView(WebViewKind kind, const Rect &frame, const WebViewConfiguration &configuration)
    : kind_(kind), frame_(frame), preferences_(configuration.preferences), scripts_(g_cancellable_new()) {
  frame_widget_ = retain_sinking(GTK_FRAME(gtk_frame_new(nullptr)));
  gtk_frame_set_shadow_type(frame_widget_.get(), GTK_SHADOW_NONE);
  // The owner decides when the page shows; showing the window must not.
  gtk_widget_set_no_show_all(widget(), TRUE);

  // WebKit takes the context at construction only, so it is passed here as a property and cannot
  // be set on a finished view.
  webkit_view_ = retain_sinking(
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", shared_web_context(), nullptr)));
  gtk_container_add(GTK_CONTAINER(frame_widget_.get()), GTK_WIDGET(webkit_view()));
  gtk_widget_set_can_focus(GTK_WIDGET(webkit_view()), configuration.canBecomeKeyView);
  // Needs webkit_view_ in place, since the settings are read from it.
  apply_preferences();

  // The handlers receive a bare `this`; the destructor finds them again by that same pointer.
  g_signal_connect(webkit_view(), "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(webkit_view(), "load-failed", G_CALLBACK(on_load_failed), this);
  // A legacy view decides its navigations itself.
  if (kind_ == WebViewKind::modern)
    g_signal_connect(webkit_view(), "decide-policy", G_CALLBACK(on_decide_policy), this);

  // Both widgets are shown by hand, because a show-all on the window skips the frame and what is
  // in it. This matches hidden_, which starts as false.
  gtk_widget_show(GTK_WIDGET(webkit_view()));
  gtk_widget_show(widget());
}

GtkWebView::~GtkWebView() {
  // Pending script callbacks still hold a pointer to this view. Cancelling makes them end with
  // G_IO_ERROR_CANCELLED, on which they free their Load and return without touching the view.
  g_cancellable_cancel(scripts_.get());
  g_signal_handlers_disconnect_by_data(webkit_view(), this);
  // The container holds a reference of its own, so without this the frame would stay in the window
  // after its owner has gone.
  if (GtkWidget *parent = gtk_widget_get_parent(widget())) gtk_container_remove(GTK_CONTAINER(parent), widget());
}

void GtkWebView::apply_preferences() {
  // The view owns this settings object, so nothing is released here. The properties given as FALSE
  // do not depend on preferences_ and get the same value on each call.
  WebKitSettings *settings = webkit_web_view_get_settings(webkit_view());
  // Without markup scripts a page has no script elements, event attributes
  // or javascript: links, while the view can still run its own.
  g_object_set(settings, "enable-javascript", TRUE, "enable-javascript-markup", preferences_.javaScriptEnabled,
               "auto-load-images",
               preferences_.loadsImagesAutomatically, "javascript-can-open-windows-automatically", FALSE,
               "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE,
               "allow-modal-dialogs", FALSE, "enable-developer-extras", FALSE, nullptr);
}

void GtkWebView::setPreferences(const WebPreferences &preferences) {
  preferences_ = preferences;
  apply_preferences();
}

void GtkWebView::loadHTMLString(const std::string &html, const std::optional<std::string> &baseURL) {
  // Behind a reload still asking where the reader is, or that older page
  // would come in after this one.
  if (loads_waiting_ > 0) load_in_turn(html, baseURL, false);
  else load_now(html, baseURL, std::nullopt);
}

void GtkWebView::reloadHTMLString(const std::string &html, const std::optional<std::string> &baseURL) {
  load_in_turn(html, baseURL, true);
}

void GtkWebView::load_now(const std::string &html, const std::optional<std::string> &baseURL,
                          std::optional<ScrollPosition> keep_place) {
  // A failure of the page before must not silence the end of this one.
  load_failed_ = false;
  webkit_web_view_load_html(webkit_view(), html.c_str(), baseURL ? baseURL->c_str() : nullptr);
  // An ordinary load passes no position, which also drops one saved for a page that never
  // finished. Otherwise the new page would scroll to a place read from another.
  scroll_to_restore_ = keep_place;
}

// The view's scripts answer in the order they were asked, so a page that
// waits for one comes in after every page handed over before it.
void GtkWebView::load_in_turn(const std::string &html, const std::optional<std::string> &baseURL, bool keep_place) {
  struct Load {
    GtkWebView *view;
    std::string html;
    std::optional<std::string> base_url;
    bool keep_place;
  };
  // Raised here and lowered in the callback. A reload makes it 1; a loadHTMLString() before the
  // answer sees that, queues too and makes it 2. Once both have come in it is 0 again and plain
  // loads go straight to load_now().
  ++loads_waiting_;
  // Holds copies of the strings, as the caller's may be gone when the script answers. The callback
  // takes ownership of the object.
  auto *load = new Load{this, html, baseURL, keep_place};
  webkit_web_view_evaluate_javascript(
      webkit_view(), "[window.scrollX, window.scrollY]", -1, kViewScriptWorld, nullptr, scripts_.get(),
      +[](GObject *source, GAsyncResult *result, gpointer data) {
        // Owned from the first line, so the early return for a cancelled script frees it too.
        std::unique_ptr<Load> load(static_cast<Load *>(data));
        GErrorOwner error;
        GObjectOwner<JSCValue> position(
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, GErrorOut(error)));
        // Cancelled: the view has gone.
        if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
        // Stays empty for a plain load, and also when the script failed or gave no array. The page
        // is loaded all the same, without a place to return to.
        std::optional<ScrollPosition> where;
        if (load->keep_place && position && jsc_value_is_array(position.get())) {
          GObjectOwner<JSCValue> x(jsc_value_object_get_property_at_index(position.get(), 0));
          GObjectOwner<JSCValue> y(jsc_value_object_get_property_at_index(position.get(), 1));
          where = ScrollPosition{jsc_value_to_double(x.get()), jsc_value_to_double(y.get())};
        }
        // Lowered before the load, outside the boundary: a load that throws must not leave the
        // count up, or later plain loads would keep taking the detour through a script.
        --load->view->loads_waiting_;
        at_c_boundary(callback_log(), "A web view's page load in turn",
                      [&] { load->view->load_now(load->html, load->base_url, where); });
      },
      load);
}

void GtkWebView::restore_scroll_position() {
  if (!scroll_to_restore_) return;
  // Whole pixels, so that no locale puts a decimal comma into the script.
  const std::string script = "window.scrollTo(" + std::to_string(std::lround(scroll_to_restore_->x)) + ", " +
                             std::to_string(std::lround(scroll_to_restore_->y)) + ")";
  // Cleared once the script text is built, so the position serves a single load. A later
  // "finished", say after a followed link, leaves the scroll alone.
  scroll_to_restore_.reset();
  webkit_web_view_evaluate_javascript(webkit_view(), script.c_str(), -1, kViewScriptWorld, nullptr, scripts_.get(),
                                      nullptr, nullptr);
}

// Each axis is set on its own: a flexible one expands and fills the space offered, a fixed one
// sits at the start. With flexibleWidth alone the frame fills the width and stays at the top.
void GtkWebView::setAutoresizingMask(unsigned mask) {
  gtk_widget_set_hexpand(widget(), (mask & flexibleWidth) != 0);
  gtk_widget_set_vexpand(widget(), (mask & flexibleHeight) != 0);
  gtk_widget_set_halign(widget(), (mask & flexibleWidth) != 0 ? GTK_ALIGN_FILL : GTK_ALIGN_START);
  gtk_widget_set_valign(widget(), (mask & flexibleHeight) != 0 ? GTK_ALIGN_FILL : GTK_ALIGN_START);
}

void GtkWebView::setHidden(bool hidden) {
  hidden_ = hidden;
  gtk_widget_set_visible(widget(), !hidden);
}

void GtkWebView::set_layer_style(const LayerStyle &style) {
  GtkStyleContext *context = gtk_widget_get_style_context(widget());
  // The old provider goes first; otherwise each call would add one more to the style context and
  // earlier borders would stay in the cascade.
  if (border_style_) gtk_style_context_remove_provider(context, GTK_STYLE_PROVIDER(border_style_.get()));
  border_style_.reset(gtk_css_provider_new());
  const std::string colour = style.borderColor ? css_colour(*style.borderColor) : "transparent";
  const std::string css = "frame, frame > border { border-style: solid; border-width: " +
                          std::to_string(static_cast<int>(std::lround(style.borderWidth))) +
                          "px; border-color: " + colour + "; }";
  gtk_css_provider_load_from_data(border_style_.get(), css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(border_style_.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // A positive width turns the frame's shadow on; a width of zero returns it to the state the
  // constructor set.
  gtk_frame_set_shadow_type(frame_widget_.get(), style.borderWidth > 0 ? GTK_SHADOW_IN : GTK_SHADOW_NONE);
}

void GtkWebView::setDrawsBackground(bool draws) {
  // White in both cases; only the alpha changes, and 0 lets what lies behind the page show
  // through.
  const GdkRGBA colour{1, 1, 1, draws ? 1.0 : 0.0};
  webkit_web_view_set_background_color(webkit_view(), &colour);
}

void GtkWebView::setNavigationDelegate(std::weak_ptr<NavigationDelegate> delegate) {
  navigation_delegate_ = std::move(delegate);
}

void GtkWebView::setFrameLoadDelegate(std::weak_ptr<FrameLoadDelegate> delegate) {
  frame_load_delegate_ = std::move(delegate);
}

// The kind alone picks the delegate: a modern view without a navigation delegate tells nobody,
// even if a frame-load delegate is set. lock() keeps the delegate alive during the call and yields
// null once its owner has dropped it. failed() follows the same rule.
void GtkWebView::finished() {
  if (kind_ == WebViewKind::modern) {
    if (auto delegate = navigation_delegate_.lock()) delegate->webViewDidFinish(*this);
  } else if (auto delegate = frame_load_delegate_.lock()) {
    delegate->webViewDidFinishLoad(*this);
  }
}

void GtkWebView::failed(const LoadError &error) {
  if (kind_ == WebViewKind::modern) {
    if (auto delegate = navigation_delegate_.lock()) delegate->webViewDidFail(*this, error);
  } else if (auto delegate = frame_load_delegate_.lock()) {
    delegate->webViewDidFailLoad(*this, error);
  }
}

void GtkWebView::on_load_changed(WebKitWebView *, WebKitLoadEvent event, gpointer data) {
  auto &self = *static_cast<GtkWebView *>(data);
  // Covers loads that did not come through load_now(), such as a link followed in the page.
  if (event == WEBKIT_LOAD_STARTED) self.load_failed_ = false;
  // WebKit ends a failed load with "finished" too; its owner has already
  // heard of the failure and must not hear of a success.
  if (event == WEBKIT_LOAD_FINISHED && !self.load_failed_) {
    at_c_boundary(callback_log(), "A web view's end of load", [&self] {
      // Comes before finished(), because the delegate may hand over another page from there, and
      // load_now() would overwrite the saved position.
      self.restore_scroll_position();
      self.finished();
    });
  }
}

gboolean GtkWebView::on_load_failed(WebKitWebView *, WebKitLoadEvent, gchar *, GError *error, gpointer data) {
  auto &self = *static_cast<GtkWebView *>(data);
  // Set ahead of the delegate call, so the "finished" that follows is held back even if the
  // delegate throws.
  self.load_failed_ = true;
  at_c_boundary(callback_log(), "A web view's failed load", [&self, error] {
    LoadError failure;
    // Without an error from WebKit the delegate still hears of the failure, with code 0 and empty
    // texts.
    if (error != nullptr) {
      failure.domain = g_quark_to_string(error->domain);
      failure.code = error->code;
      failure.description = error->message != nullptr ? error->message : "";
    }
    self.failed(failure);
  });
  return FALSE;
}

gboolean GtkWebView::on_decide_policy(WebKitWebView *, WebKitPolicyDecision *decision, WebKitPolicyDecisionType type,
                                      gpointer data) {
  auto &self = *static_cast<GtkWebView *>(data);
  // A link with a target arrives as a request for a new window: it gets the
  // same decision as one followed in place.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  // Returning FALSE leaves the decision to WebKit's default handling, here as for the other
  // decision types above. The lock also keeps the delegate alive while it judges.
  auto delegate = self.navigation_delegate_.lock();
  if (!delegate) return FALSE;
  // A navigation that could not be judged is refused.
  const bool decided = at_c_boundary(callback_log(), "A web view's navigation decision", false, [&] {
    // The cast holds because the type check above let through just the two kinds that carry a
    // navigation action; a response decision is of another class.
    const NavigationAction action = navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    delegate->webViewDecidePolicy(self, action, decision_handler(decision));
    return true;
  });
  if (!decided) webkit_policy_decision_ignore(decision);
  // TRUE tells WebKit that the decision is being dealt with. The navigation then waits until the
  // handler is called or its last copy is dropped.
  return TRUE;
}

}  // namespace sorvane::platform::webview
