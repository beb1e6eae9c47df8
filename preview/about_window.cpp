/*
 * Builds the About window from GTK widgets and lends them to the view controller through small
 * outlet adapters. loadWindow makes the widgets, stores the outlets in views_, hands out weak
 * pointers to them and then lets the controller fill them; showWindow comes after that. Each
 * navigation of the credits view passes on_credits_policy, which admits the credits page alone and
 * sends followed links to the launcher. close destroys the window and expires the outlets.
 */
#include "preview/about_window.hpp"

#include "platform/bundle/bundle.hpp"
#include "platform/c_boundary.hpp"
#include "platform/glib_owners.hpp"
#include "platform/product.h"
#include "platform/webview/gtk_web_view.hpp"
#include "platform/webview/web_context.hpp"
#include "preview/info_dictionary.hpp"
#include "preview/readable_colour.hpp"
#include "preview/window_shortcuts.hpp"

#include <webkit2/webkit2.h>

#include <string>

namespace sorvane::preview {

namespace {

class GtkImageOutlet final : public ImageView {
 public:
  explicit GtkImageOutlet(GtkImage *image) : image_(image) {}
  void show_application_icon() override {
    gtk_image_set_from_icon_name(image_, SORVANE_BUNDLE_IDENTIFIER, GTK_ICON_SIZE_DIALOG);
    // The pixel size overrides the dialog size named above, so the icon is drawn at 96 pixels.
    gtk_image_set_pixel_size(image_, 96);
  }

 private:
  GtkImage *image_;
};

class GtkLabelOutlet final : public TextField {
 public:
  explicit GtkLabelOutlet(GtkLabel *label) : label_(label) {}
  std::string stringValue() const override { return gtk_label_get_text(label_); }
  void setStringValue(const std::string &text) override { gtk_label_set_text(label_, text.c_str()); }

 private:
  GtkLabel *label_;
};

// Holds a borrowed view, like the other outlets: the window's widget tree owns it.
class WebKitTextOutlet final : public TextView {
 public:
  explicit WebKitTextOutlet(WebKitWebView *view) : view_(view) {}
  bool set_html(const std::string &utf8) override {
    // Given a length, the check also fails on an embedded null byte, at which c_str() would cut
    // the page short.
    if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr)) return false;
    // With no base the page loads as about:blank, the address on_credits_policy admits; giving a
    // base here means changing that test too.
    webkit_web_view_load_html(view_, utf8.c_str(), nullptr);
    return true;
  }

 private:
  WebKitWebView *view_;
};

// Looks up a named colour of the widget's theme; a name the theme lacks gives the fallback.
platform::colour::Colour theme_colour(GtkWidget *widget, const char *name, const GdkRGBA &fallback) {
  GdkRGBA value = fallback;
  if (!gtk_style_context_lookup_color(gtk_widget_get_style_context(widget), name, &value)) value = fallback;
  return platform::colour::Colour::srgb(value.red, value.green, value.blue, value.alpha);
}

// The box owns the label, so the returned pointer is borrowed. Selectable text lets the user copy
// the version, for instance.
GtkLabel *label(GtkBox *box, const char *initial) {
  GtkLabel *made = GTK_LABEL(gtk_label_new(initial));
  gtk_label_set_selectable(made, TRUE);
  gtk_box_pack_start(box, GTK_WIDGET(made), FALSE, FALSE, 0);
  return made;
}

// GDK writes a form CSS understands: 0.1, 0.4, 0.8 with alpha 1 becomes rgb(26,102,204).
std::string css_rgba(const GdkRGBA &c) {
  const platform::GTextOwner text(gdk_rgba_to_string(&c));
  return text.get();
}

platform::colour::RGBA rgba(const GdkRGBA &c) { return {c.red, c.green, c.blue, c.alpha}; }

GdkRGBA gdk_rgba(const platform::colour::RGBA &c) { return {c.red, c.green, c.blue, c.alpha}; }

// The theme's colour of links in labels; themes give none to web views.
GdkRGBA theme_link_colour() {
  GdkRGBA link{0.1, 0.4, 0.8, 1};
  // A new widget's reference is floating; sinking it gives the owner a real one to release.
  const platform::GObjectOwner<GtkWidget> probe(g_object_ref_sink(gtk_label_new(nullptr)));
  GtkStyleContext *style = gtk_widget_get_style_context(probe.get());
  // The link state is set only between save and restore, and the colour is read while it is in
  // force.
  gtk_style_context_save(style);
  gtk_style_context_set_state(style, GTK_STATE_FLAG_LINK);
  gtk_style_context_get_color(style, GTK_STATE_FLAG_LINK, &link);
  gtk_style_context_restore(style);
  return link;
}

// The credits page leaves the view's margins and its links to the web view;
// give them the theme's colours, the links made light enough to read on a
// dark theme's background (a theme's own link colour may not be).
void match_theme_colours(WebKitWebView *view) {
  GdkRGBA base{1, 1, 1, 1};
  {
    const platform::GObjectOwner<GtkWidget> probe(g_object_ref_sink(gtk_text_view_new()));
    gtk_style_context_lookup_color(gtk_widget_get_style_context(probe.get()), "theme_base_color", &base);
  }
  // The link colour is adjusted against the same base that becomes the view's background, so the
  // two must change together.
  const GdkRGBA link = gdk_rgba(readable_on(rgba(theme_link_colour()), rgba(base)));
  webkit_web_view_set_background_color(view, &base);
  // At user level the rule yields to a link colour the page sets itself. No allow or block list
  // limits it to certain pages.
  WebKitUserStyleSheet *sheet = webkit_user_style_sheet_new(
      ("a { color: " + css_rgba(link) + "; }").c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(webkit_web_view_get_user_content_manager(view), sheet);
  // The content manager keeps its own reference.
  webkit_user_style_sheet_unref(sheet);
}

}  // namespace

// The sole lasting owner of the outlets. The view controller has weak pointers, which expire when
// this goes.
struct AboutWindowController::Views {
  std::shared_ptr<GtkImageOutlet> image;
  std::shared_ptr<GtkLabelOutlet> title;
  std::shared_ptr<GtkLabelOutlet> version;
  std::shared_ptr<GtkLabelOutlet> copyright;
  std::shared_ptr<WebKitTextOutlet> credits;
};

AboutWindowController::AboutWindowController() = default;

AboutWindowController::~AboutWindowController() { close(); }

void AboutWindowController::loadWindow(AboutViewController &contentViewController) {
  // A window still standing is kept as it is, and its outlets are not connected again.
  if (window_ != nullptr) return;
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // Sets window_ to null however the window is destroyed, by close() or by the user, so that a
  // later loadWindow builds a new one.
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer *>(&window_));
  gtk_window_set_title(window_, "About Sorvane");
  gtk_window_set_icon_name(window_, SORVANE_BUNDLE_IDENTIFIER);
  gtk_window_set_default_size(window_, 420, 560);
  close_on_shortcuts(window_);

  GtkBox *box = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 6));
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(box));

  GtkImage *image = GTK_IMAGE(gtk_image_new());
  gtk_box_pack_start(box, GTK_WIDGET(image), FALSE, FALSE, 0);
  GtkLabel *title = label(box, "Sorvane");
  GtkLabel *version = label(box, "");
  GtkLabel *copyright = label(box, "");

  // The web context can be set only at construction, so it is given here rather than with the
  // settings below.
  auto *credits = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                               platform::webview::shared_web_context(), nullptr));
  // The credits run no scripts of their own; the window may run its own.
  g_object_set(webkit_web_view_get_settings(credits), "enable-javascript", TRUE, "enable-javascript-markup", FALSE,
               nullptr);
  // Connected before the controller fills the view, so the first load of the credits is judged
  // too. The handler gets `this`, which outlives the window because the destructor closes it.
  g_signal_connect(credits, "decide-policy", G_CALLBACK(&AboutWindowController::on_credits_policy), this);
  match_theme_colours(credits);
  gtk_box_pack_start(box, GTK_WIDGET(credits), TRUE, TRUE, 0);

  GtkWidget *button = gtk_button_new_with_label("Close");
  gtk_widget_set_halign(button, GTK_ALIGN_END);
  // The swapped connection passes the controller as the first argument in place of the button.
  g_signal_connect_swapped(button, "clicked", G_CALLBACK(+[](AboutWindowController *self) { self->cancel(); }), this);
  gtk_box_pack_end(box, button, FALSE, FALSE, 0);
  // Focus on the button, so that the first selectable label is not shown selected.
  gtk_widget_set_can_default(button, TRUE);
  // GTK accepts only a widget that can be a default, hence the call before this one.
  gtk_window_set_default(window_, button);
  gtk_window_set_focus(window_, button);

  // The outlets need their owner first: weak pointers to unowned ones would expire at once.
  views_ = std::make_unique<Views>();
  views_->image = std::make_shared<GtkImageOutlet>(image);
  views_->title = std::make_shared<GtkLabelOutlet>(title);
  views_->version = std::make_shared<GtkLabelOutlet>(version);
  views_->copyright = std::make_shared<GtkLabelOutlet>(copyright);
  views_->credits = std::make_shared<WebKitTextOutlet>(credits);
  contentViewController.imageView = views_->image;
  contentViewController.titleField = views_->title;
  contentViewController.versionField = views_->version;
  contentViewController.copyrightField = views_->copyright;
  contentViewController.infoTextView = views_->credits;
  // Last, since the controller may use every outlet from here on.
  contentViewController.viewDidLoad();
}

// The credits stay in the window: a clicked link goes to the desktop's
// browser, and nothing else may take the page away.
gboolean AboutWindowController::on_credits_policy(WebKitWebView *, WebKitPolicyDecision *decision,
                                                  WebKitPolicyDecisionType type, gpointer self) {
  // Response decisions are left to WebKit's own handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  using platform::webview::NavigationType;
  // Whether the navigation shows the credits themselves, loaded without a
  // base; any other is refused, and a link the user followed opens outside.
  auto shows_credits = [&] {
    const platform::webview::NavigationAction action =
        platform::webview::navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    // All three conditions must hold: a request for a new window is refused even when it asks for
    // about:blank.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && action.navigationType == NavigationType::other &&
        action.requestURL == "about:blank") {
      return true;
    }
    // A link activated without a user gesture is dropped: neither followed in the view nor opened
    // outside. A followed one still returns false below, so the credits stay while the launcher
    // gets the URL.
    if (action.navigationType == NavigationType::linkActivated && action.user_gesture && action.requestURL)
      static_cast<AboutWindowController *>(self)->open_link(*action.requestURL);
    return false;
  };
  // A navigation that could not be judged is refused.
  if (platform::at_c_boundary(platform::callback_log(), "The About window's navigation", false, shows_credits)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  // Tells WebKit the decision has been made, as both branches above have done.
  return TRUE;
}

void AboutWindowController::open_link(const std::string &url) {
  // Bound on the first followed link and kept for later ones. While binding gives none, the link
  // is dropped and the next one tries again.
  if (!launcher_) launcher_ = bind_launcher_service();
  if (launcher_) launcher_->open(url, [](bool) {});
}

void AboutWindowController::showWindow() {
  // Does nothing before loadWindow or after the window is gone.
  if (window_ != nullptr) gtk_widget_show_all(GTK_WIDGET(window_));
}

void AboutWindowController::cancel(const void *) { close(); }

void AboutWindowController::close() {
  // Destroying the window clears window_ through the weak pointer, so a second close() finds
  // nothing to destroy.
  if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(window_));
  views_.reset();
}

// Gives functions rather than values: the bundle and the theme are read when the controller asks,
// not when the sources are made. The engines keep their default.
AboutSources desktop_about_sources() {
  AboutSources sources;
  sources.infoDictionary = [] { return info_dictionary(platform::Bundle::withIdentifier(SORVANE_BUNDLE_IDENTIFIER)); };
  // The theme's colours as a text view draws them, read from a text view.
  auto lookup = [](const char *name, GdkRGBA fallback) {
    // The name is captured as a bare pointer, which must stay valid as long as the function; the
    // string literals passed below do.
    return [name, fallback] {
      const platform::GObjectOwner<GtkWidget> probe(g_object_ref_sink(gtk_text_view_new()));
      return theme_colour(probe.get(), name, fallback);
    };
  };
  sources.textColor = lookup("theme_text_color", GdkRGBA{0, 0, 0, 1});
  sources.textBackgroundColor = lookup("theme_base_color", GdkRGBA{1, 1, 1, 1});
  return sources;
}

}  // namespace sorvane::preview
