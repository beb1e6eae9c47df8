// The previewer in a real window: the page loads and shows, and a link clicked
// in the modern view goes to the link launcher over the bus instead of being
// followed. Runs under Xvfb on a private bus (see CMakeLists.txt).
#include "platform/bundle/bundle.hpp"
#include "platform/webview/gtk_web_view.hpp"
#include "platform/xpc/portiva_protocol.hpp"
#include "preview/about_window.hpp"
#include "preview/info_dictionary.hpp"
#include "preview/preview_window.hpp"
#include "platform/webview/gtk_toolkit.hpp"
#include "tests/rendering/settings_test_access.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace sorvane::preview {
namespace {

namespace fs = std::filesystem;
using platform::webview::GtkWebView;

// Runs the main loop until `done` or the time is up.
bool spinUntil(const std::function<bool()> &done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    g_main_context_iteration(nullptr, FALSE);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void spinFor(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  spinUntil([&] { return std::chrono::steady_clock::now() > end; });
}

// A stand-in for the link launcher on the private bus. It serves on a thread
// of its own, since the preview waits for its answer on the main thread.
class FakePortiva {
 public:
  FakePortiva() {
    thread_ = std::thread([this] { serve(); });
    spinUntil([this] { return owned_.load() || failed_.load(); });
  }
  ~FakePortiva() {
    if (loop_ != nullptr) g_main_loop_quit(loop_);
    thread_.join();
  }
  bool ready() const { return owned_.load(); }
  std::vector<std::string> opened() {
    std::lock_guard lock(mutex_);
    return opened_;
  }

 private:
  static void onCall(GDBusConnection *, const gchar *, const gchar *, const gchar *, const gchar *method,
                     GVariant *parameters, GDBusMethodInvocation *invocation, gpointer data) {
    auto &self = *static_cast<FakePortiva *>(data);
    const gchar *url = nullptr;
    g_variant_get(parameters, "(&s)", &url);
    {
      std::lock_guard lock(self.mutex_);
      self.opened_.push_back(std::string(method) + " " + url);
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", TRUE));
  }

  void serve() {
    GMainContext *context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GError *error = nullptr;
    gchar *address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    GDBusConnection *bus = address == nullptr ? nullptr
        : g_dbus_connection_new_for_address_sync(address,
              static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
              nullptr, nullptr, &error);
    g_free(address);
    if (bus == nullptr) {
      failed_ = true;
      if (error) g_error_free(error);
      g_main_context_pop_thread_default(context);
      g_main_context_unref(context);
      return;
    }
    static const GDBusInterfaceVTable vtable{onCall, nullptr, nullptr, {}};
    const platform::xpc::Interface interface = platform::xpc::PortivaProtocol::xpcInterface();
    g_dbus_connection_register_object(bus, platform::xpc::kPortivaObjectPath, interface.info(), &vtable, this,
                                      nullptr, nullptr);
    GVariant *reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", platform::xpc::kPortivaServiceName, 4u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply != nullptr) g_variant_unref(reply);
    loop_ = g_main_loop_new(context, FALSE);
    owned_ = reply != nullptr;
    failed_ = reply == nullptr;
    g_main_loop_run(loop_);
    g_main_loop_unref(loop_);
    g_object_unref(bus);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  std::thread thread_;
  GMainLoop *loop_ = nullptr;
  std::atomic<bool> owned_{false};
  std::atomic<bool> failed_{false};
  std::mutex mutex_;
  std::vector<std::string> opened_;
};

struct Snapshot {
  int width = 0, height = 0, darkPixels = 0, lightPixels = 0;
};

Snapshot snapshotOf(WebKitWebView *view) {
  cairo_surface_t *surface = nullptr;
  bool done = false;
  struct Wait {
    cairo_surface_t **surface;
    bool *done;
  } wait{&surface, &done};
  webkit_web_view_get_snapshot(
      view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      +[](GObject *source, GAsyncResult *result, gpointer data) {
        auto *w = static_cast<Wait *>(data);
        *w->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        *w->done = true;
      },
      &wait);
  spinUntil([&] { return done; });
  Snapshot shot;
  if (surface == nullptr) return shot;
  cairo_surface_flush(surface);
  shot.width = cairo_image_surface_get_width(surface);
  shot.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < shot.height; y += 2) {
    for (int x = 0; x < shot.width; x += 2) {
      const unsigned char *pixel = data + y * stride + x * 4;  // B, G, R, A
      const int level = (pixel[0] + pixel[1] + pixel[2]) / 3;
      if (pixel[3] > 200 && level < 80) ++shot.darkPixels;
      if (pixel[3] > 200 && level > 230) ++shot.lightPixels;
    }
  }
  cairo_surface_destroy(surface);
  return shot;
}

class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = SettingsTestAccess::make(true);
    settings->setResourceBundle(*platform::Bundle::open(fs::path(SORVANE_APP_DIR) / "Contents" / "Resources"));
    environment.toolkit = &toolkit;
    environment.settings = settings.get();
  }

  // Opens the fixture in a window and waits for the request to complete.
  std::unique_ptr<PreviewWindow> openFixture() {
    auto window = std::make_unique<PreviewWindow>(PreviewViewController::make(environment));
    window->controller().preparePreviewOfFile(fs::path(SORVANE_TEST_FIXTURES) / "page.md",
                                              [this](const std::optional<platform::quicklook::Error> &error) {
                                                ++completions;
                                                if (error) failure = error->localizedDescription;
                                              });
    EXPECT_TRUE(spinUntil([this] { return completions > 0; })) << "the page never finished loading";
    EXPECT_EQ(failure, "");
    return window;
  }

  sorvane::testing::TemporaryUser user;
  std::unique_ptr<Settings> settings;
  platform::webview::GtkToolkit toolkit;
  PreviewEnvironment environment;
  int completions = 0;
  std::string failure;
};

TEST_F(PreviewWindowTest, LegacyViewShowsTheRenderedPage) {
  auto window = openFixture();
  auto *view = dynamic_cast<GtkWebView *>(window->controller().legacyWebView().get());
  ASSERT_NE(view, nullptr);
  spinFor(std::chrono::milliseconds(300));
  const Snapshot shot = snapshotOf(view->webkitView());
  EXPECT_GT(shot.width, 400);
  EXPECT_GT(shot.darkPixels, 200) << "the heading's letters";
  EXPECT_GT(shot.lightPixels, shot.darkPixels) << "the page's background";
  EXPECT_EQ(completions, 1);
}

TEST_F(PreviewWindowTest, DarkDesktopGivesADarkPage) {
  user.folder().write("home/.config/sorvane/global.json", R"({"AppleInterfaceStyle": "Dark"})");
  followDesktopInterfaceStyle();
  auto window = openFixture();
  auto *view = dynamic_cast<GtkWebView *>(window->controller().legacyWebView().get());
  ASSERT_NE(view, nullptr);
  spinFor(std::chrono::milliseconds(300));
  const Snapshot shot = snapshotOf(view->webkitView());
  EXPECT_GT(shot.darkPixels, shot.lightPixels) << "the page's background follows the dark desktop";
  user.folder().write("home/.config/sorvane/global.json", R"({"AppleInterfaceStyle": null})");
  followDesktopInterfaceStyle();
}

TEST_F(PreviewWindowTest, ModernViewSendsClickedLinksToTheLauncher) {
  FakePortiva portiva;
  ASSERT_TRUE(portiva.ready()) << "could not own the launcher's name on the private bus";
  settings->useLegacyPreview = false;
  // Scripts on, so the test can click the link.
  settings->unsafeHTMLOption = true;
  settings->inlineImageExtension = true;
  auto window = openFixture();
  auto *view = dynamic_cast<GtkWebView *>(window->controller().webView().get());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(spinUntil([&] { return !view->isHidden(); }, std::chrono::seconds(5)));
  const Snapshot shot = snapshotOf(view->webkitView());
  EXPECT_GT(shot.darkPixels, 200);

  const std::string before = webkit_web_view_get_uri(view->webkitView());
  webkit_web_view_evaluate_javascript(view->webkitView(), "document.querySelector('a').click();", -1, nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(spinUntil([&] { return !portiva.opened().empty(); }, std::chrono::seconds(15)));
  EXPECT_EQ(portiva.opened(), std::vector<std::string>{"Open https://example.org/followed"});
  spinFor(std::chrono::milliseconds(500));
  EXPECT_EQ(webkit_web_view_get_uri(view->webkitView()), before) << "the link must not be followed in the view";
  EXPECT_EQ(completions, 1);
}

TEST_F(PreviewWindowTest, WebViewsNeverLetPagesReachOtherFilesOrOpenWindows) {
  struct Case {
    bool legacy, unsafeHTML, javaScript;
  };
  for (const Case c : {Case{true, true, false}, Case{false, false, false}, Case{false, true, true}}) {
    settings->useLegacyPreview = c.legacy;
    settings->unsafeHTMLOption = c.unsafeHTML;
    auto controller = PreviewViewController::make(environment);
    controller->loadView();
    auto *view = dynamic_cast<GtkWebView *>(c.legacy ? controller->legacyWebView().get() : controller->webView().get());
    ASSERT_NE(view, nullptr);
    gboolean fileAccess = TRUE, universalAccess = TRUE, windows = TRUE, javaScript = FALSE;
    g_object_get(webkit_web_view_get_settings(view->webkitView()), "allow-file-access-from-file-urls", &fileAccess,
                 "allow-universal-access-from-file-urls", &universalAccess, "javascript-can-open-windows-automatically",
                 &windows, "enable-javascript", &javaScript, nullptr);
    SCOPED_TRACE(::testing::Message() << "legacy " << c.legacy << " unsafe HTML " << c.unsafeHTML);
    EXPECT_FALSE(fileAccess);
    EXPECT_FALSE(universalAccess);
    EXPECT_FALSE(windows);
    EXPECT_EQ(javaScript != FALSE, c.javaScript);
    EXPECT_FALSE(gtk_widget_get_can_focus(GTK_WIDGET(view->webkitView())));
  }
}

void collectLabels(GtkWidget *widget, std::vector<std::string> &texts) {
  if (GTK_IS_LABEL(widget)) texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
  if (GTK_IS_CONTAINER(widget)) {
    GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList *item = children; item != nullptr; item = item->next) collectLabels(GTK_WIDGET(item->data), texts);
    g_list_free(children);
  }
}

TEST(AboutWindow, ShowsTheApplicationAndClosesOnCancel) {
  // The test program lives outside the application folder, so its bundle is
  // named here; the colours and engines are the desktop's.
  AboutSources sources = desktopAboutSources();
  sources.infoDictionary = [] { return infoDictionary(platform::Bundle::open(SORVANE_APP_DIR)); };
  AboutViewController content(sources);
  AboutWindowController about;
  about.loadWindow(content);
  about.showWindow();
  ASSERT_NE(about.window(), nullptr);
  std::vector<std::string> labels;
  collectLabels(GTK_WIDGET(about.window()), labels);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Sorvane"), labels.end());
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const std::string &text) {
    return text.starts_with("Version ") && text != "Version  ()";
  })) << "the build's information is found";
  about.cancel(nullptr);
  spinFor(std::chrono::milliseconds(50));
  EXPECT_EQ(about.window(), nullptr);
}

}  // namespace
}  // namespace sorvane::preview

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
