// The previewer in a real window, used as a person uses it: the page shows
// with its pictures, a clicked web link opens in the browser while the
// document stays, the page follows its file, a file that cannot be read says
// so, and the window closes cleanly. Runs under Xvfb on a private bus whose
// portiva opens links in a recording browser (see CMakeLists.txt).
#include "platform/bundle/bundle.hpp"
#include "platform/glib_owners.hpp"
#include "platform/webview/gtk_toolkit.hpp"
#include "platform/webview/gtk_web_view.hpp"
#include "preview/about_window.hpp"
#include "preview/info_dictionary.hpp"
#include "preview/document_access.hpp"
#include "preview/preview_window.hpp"
#include "preview/readable_colour.hpp"
#include "tests/platform/xpc/bus_test_support.hpp"
#include "tests/rendering/settings_test_access.hpp"
#include "tests/support/recording_browser.hpp"

#include <gdk/gdk.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace sorvane::preview {
namespace {

namespace fs = std::filesystem;
using platform::webview::GtkWebView;
using rendering::Settings;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const fs::path kFixtures = SORVANE_TEST_FIXTURES;

// Runs the main loop until `done` or the time is up.
bool spin_until(const std::function<bool()> &done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  // The condition is tested before the clock, so one that already holds succeeds without turning
  // the loop. The steady clock keeps changes of the system time out of the limit.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // FALSE makes this return when no event waits. A blocking turn could sleep past the limit, and
    // conditions such as a line recorded by the browser need not wake this loop at all.
    g_main_context_iteration(nullptr, FALSE);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The value of a script run beside the page's own, as text; "" on failure.
std::string evaluate(WebKitWebView *view, const std::string &script) {
  struct Result {
    bool done = false;
    std::string text;
  } result;
  // The named script world has its own global variables but shares the page's document, so the
  // tests can query elements without touching what the page's scripts define.
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, "sorvane-test", nullptr, nullptr,
      +[](GObject *source, GAsyncResult *async, gpointer data) {
        auto &out = *static_cast<Result *>(data);
        const sorvane::platform::GObjectOwner<JSCValue> value(
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, nullptr));
        // A failed script gives no value, and the text stays empty. The string from
        // jsc_value_to_string belongs to the caller, so an owner frees it once it is copied.
        if (value) out.text = sorvane::platform::GTextOwner(jsc_value_to_string(value.get())).get();
        out.done = true;
      },
      &result);
  spin_until([&] { return result.done; });
  return result.text;
}

// A document still being built may have no body; the empty string then lets a polling caller try
// again.
std::string page_text(WebKitWebView *view) { return evaluate(view, "document.body ? document.body.innerText : ''"); }

// Loading and rendering end at some later turn of the loop, so the text is asked for again and
// again until it holds the words or the default limit of spin_until passes.
bool shows_text(WebKitWebView *view, const std::string &text) {
  return spin_until([&] { return page_text(view).find(text) != std::string::npos; });
}

// A press and release of the first button, as the X server would deliver a
// person's click, in the middle of the first element the selector finds.
void click(WebKitWebView *view, const std::string &selector) {
  // The selector lands between single quotes in the script, so it may contain double quotes but no
  // single ones. The script answers with two numbers: an element at left 10 with width 40 gives 30
  // for x.
  const std::string rect = evaluate(view, "(function(){const r = document.querySelector('" + selector +
                                              "').getBoundingClientRect(); return Math.round(r.left + r.width / 2) "
                                              "+ ' ' + Math.round(r.top + r.height / 2);})()");
  int x = 0, y = 0;
  // When nothing matches, the script throws, evaluate gives "" and no number is read. The
  // assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(std::sscanf(rect.c_str(), "%d %d", &x, &y), 2) << "no " << selector << " on the page";
  GtkWidget *toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  int window_x = 0, window_y = 0;
  // The script's numbers are relative to the web view, while the events are sent to the toplevel's
  // window, where the view may start further right or down.
  ASSERT_TRUE(gtk_widget_translate_coordinates(GTK_WIDGET(view), toplevel, x, y, &window_x, &window_y));
  GdkWindow *window = gtk_widget_get_window(toplevel);
  gdk_test_simulate_button(window, window_x, window_y, 1, GdkModifierType(0), GDK_BUTTON_PRESS);
  // The state of a release event describes the moment before it, when the first button was still
  // down.
  gdk_test_simulate_button(window, window_x, window_y, 1, GDK_BUTTON1_MASK, GDK_BUTTON_RELEASE);
}

// Counts of sampled pixels. Middle greys and transparent pixels fall in neither count, so the two
// need not add up to the number of samples.
struct Snapshot {
  int width = 0, height = 0, dark_pixels = 0, light_pixels = 0;
};

// Draws the visible part of the page and counts its dark and light pixels. Without an image
// everything stays 0.
Snapshot snapshot_of(WebKitWebView *view) {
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
  spin_until([&] { return done; });
  Snapshot shot;
  if (surface == nullptr) return shot;
  // Cairo must finish pending drawing before the pixel memory is read directly.
  cairo_surface_flush(surface);
  shot.width = cairo_image_surface_get_width(surface);
  shot.height = cairo_image_surface_get_height(surface);
  // Rows may be padded, so each row is found by the stride and not by width times 4.
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  // Every second pixel in both directions is enough: an image of 800 by 600 gives 400 by 300, or
  // 120000, samples.
  for (int y = 0; y < shot.height; y += 2) {
    for (int x = 0; x < shot.width; x += 2) {
      const unsigned char *pixel = data + y * stride + x * 4;  // B, G, R, A
      const int level = (pixel[0] + pixel[1] + pixel[2]) / 3;
      // The alpha test matters for dark pixels above all, since a fully transparent pixel is 0, 0,
      // 0, 0 and would pass as black. An opaque pixel of 30, 30, 36 has level 32 and counts as
      // dark.
      if (pixel[3] > 200 && level < 80) ++shot.dark_pixels;
      if (pixel[3] > 200 && level > 230) ++shot.light_pixels;
    }
  }
  // The finish call handed the surface to this function, which must give it back.
  cairo_surface_destroy(surface);
  return shot;
}

// The process's current folder for a while, as a user's shell would have it.
class CurrentFolder {
 public:
  // The old folder is recorded in the initialiser, before the body changes it. Relative paths in
  // the whole process change their meaning while the object lives.
  explicit CurrentFolder(const fs::path &folder) : before_(fs::current_path()) { fs::current_path(folder); }
  ~CurrentFolder() { fs::current_path(before_); }
  // A copy would put the old folder back a second time, at the end of its own life.
  CurrentFolder(const CurrentFolder &) = delete;
  CurrentFolder &operator=(const CurrentFolder &) = delete;

 private:
  fs::path before_;
};

// "rgb(r, g, b)" or "rgba(r, g, b, a)" as the page computes it.
platform::colour::RGBA css_colour(const std::string &text) {
  double red = 0, green = 0, blue = 0;
  const auto open = text.find('(');
  // The position is checked first, as text without a parenthesis has nothing to parse. Three
  // numbers are read and a fourth, the alpha, is ignored.
  if (open == std::string::npos || std::sscanf(text.c_str() + open + 1, "%lf, %lf, %lf", &red, &green, &blue) != 3)
    ADD_FAILURE() << "not a colour: " << text;
  // Channels go from 0 to 255 down to 0 to 1, so 51 becomes 0.2, and the colour is always given as
  // opaque.
  return {red / 255, green / 255, blue / 255, 1};
}

// The addresses of the navigations the web views are asked about, seen
// before any handler decides them.
class NavigationWatch {
 public:
  NavigationWatch() : view_class_(g_type_class_ref(WEBKIT_TYPE_WEB_VIEW)) {
    signal_ = g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
    // An emission hook sees the signal of every web view in the process, so the watch needs no
    // view and can be set up before the window exists.
    hook_ = g_signal_add_emission_hook(signal_, 0, &NavigationWatch::seen, this, nullptr);
  }
  ~NavigationWatch() {
    // The hook holds a pointer to this object and so must go before the object does.
    g_signal_remove_emission_hook(signal_, hook_);
    g_type_class_unref(view_class_);
  }
  const std::vector<std::string> &asked() const { return asked_; }

 private:
  static gboolean seen(GSignalInvocationHint *, guint, const GValue *values, gpointer data) {
    auto *decision = WEBKIT_POLICY_DECISION(g_value_get_object(&values[1]));
    // Value 0 is the view, 1 the decision and 2 its type. Response decisions are of another class
    // without a navigation action, so the type is checked before the cast.
    if (g_value_get_enum(&values[2]) == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      WebKitNavigationAction *action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      static_cast<NavigationWatch *>(data)->asked_.emplace_back(
          webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    }
    // TRUE keeps the hook installed for the next emission; FALSE would remove it after the first.
    // It has no influence on the decision itself.
    return TRUE;
  }
  gpointer view_class_;  // its signals exist while the class does
  guint signal_ = 0;
  gulong hook_ = 0;
  std::vector<std::string> asked_;
};

// Gives each test its own user, settings and toolkit, while one recording browser serves them all.
// The environment holds plain pointers to the toolkit and the settings, so windows and controllers
// made from it must not outlive the fixture; the tests keep them as locals.
class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SORVANE_REQUIRE_PRIVATE_TEST_BUS();
    // One browser for the whole program: portiva, once started, keeps the
    // desktop it was started on.
    static const sorvane::testing::RecordingBrowser shared;
    browser = &shared;
    // Done before a link is opened, because only services started afterwards get this environment.
    bus.set_activation_environment(browser->environment());
    // The shared browser's record grows from test to test, so each test counts from where it stood
    // at its start.
    opens_before = browser->recorded().size();
    settings = rendering::SettingsTestAccess::make(true);
    settings->setResourceBundle(*platform::Bundle::open(fs::path(SORVANE_APP_DIR) / "Contents" / "Resources"));
    environment.toolkit = &toolkit;
    environment.settings = settings.get();
  }

  // Opens a document in a window that follows it, and waits for the request
  // to complete.
  std::unique_ptr<PreviewWindow> open(const fs::path &file) {
    // The callback counts failed requests as well as successful ones, so opening a missing file
    // also ends the wait, with its message in failures.
    auto window = std::make_unique<PreviewWindow>(PreviewViewController::make(environment));
    window->preview_following(file, [this](const std::optional<platform::quicklook::Error> &error) {
      ++completions;
      if (error) failures.push_back(error->localizedDescription);
    });
    // A count left by an earlier window ends this wait at once. A test that needs the wait for its
    // next window sets completions to 0 first.
    EXPECT_TRUE(spin_until([this] { return completions > 0; })) << "the page never finished loading";
    return window;
  }

  // What this test opened. The views decide on the main loop, so it runs
  // while the browser is awaited.
  std::vector<std::string> recorded_when_it_holds(std::size_t count) {
    // With a count of 0 this holds straight away, so the result is just what has been recorded by
    // now.
    spin_until([&] { return browser->recorded().size() >= opens_before + count; });
    const auto all = browser->recorded();
    // Cuts off what earlier tests opened: with opens_before 2 and three records, the third
    // remains. The minimum keeps the start inside the list if it is shorter than expected.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(opens_before, all.size())), all.end()};
  }

  fs::path global_file() const { return user.config_home() / "sorvane" / "global.json"; }
  void set_interface_style(const std::string &json) const {
    fs::create_directories(global_file().parent_path());
    std::ofstream(global_file(), std::ios::trunc) << json;
  }

  static bool looks_dark(WebKitWebView *view) {
    const Snapshot shot = snapshot_of(view);
    // A snapshot that failed has 0 of both and reads as not dark.
    return shot.dark_pixels > shot.light_pixels;
  }

  // Waits until the controller reveals its view and returns the WebKit widget within. An assertion
  // that returns is not possible in a function with a result, so nullptr goes back and the caller
  // has to check it.
  static WebKitWebView *shown_view(const PreviewWindow &window) {
    auto *view = dynamic_cast<GtkWebView *>(window.controller().webView().get());
    EXPECT_NE(view, nullptr);
    if (view == nullptr) return nullptr;
    EXPECT_TRUE(spin_until([&] { return !view->isHidden(); }));
    return view->webkit_view();
  }

  sorvane::testing::TemporaryUser user;
  const sorvane::testing::RecordingBrowser *browser = nullptr;
  std::size_t opens_before = 0;
  sorvane::testing::BusDaemon bus;
  std::unique_ptr<Settings> settings;
  platform::webview::GtkToolkit toolkit;
  PreviewEnvironment environment;
  int completions = 0;
  std::vector<std::string> failures;
};

TEST_F(PreviewWindowTest, ShowsThePageAloneWithTheDrawingBesideIt) {
  auto window = open(kFixtures / "page.md");
  WebKitWebView *view = shown_view(*window);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(failures.empty());
  EXPECT_THAT(page_text(view), StartsWith("MMMMMMMMMMMMMMMM")) << "nothing stands above the page";
  // naturalWidth is 0 until the picture has loaded, and stays 0 for a broken one, so the drawing's
  // own width proves that it arrived.
  EXPECT_TRUE(spin_until([&] { return evaluate(view, "String(document.images[0].naturalWidth)") == "120"; }))
      << "the drawing next to the document loads through the page's folder";
}

TEST_F(PreviewWindowTest, AClickedWebLinkOpensInTheBrowserAndTheDocumentStays) {
  auto window = open(kFixtures / "page.md");
  WebKitWebView *view = shown_view(*window);
  ASSERT_NE(view, nullptr);
  // Copied into a string, as the pointer belongs to the view and need not survive a change of
  // address.
  const std::string address = webkit_web_view_get_uri(view);
  click(view, "a");
  // The lone percent sign has to reach the browser as it is, neither dropped nor escaped to %25.
  // Waiting for the record also makes sure the click was handled before the address is compared.
  EXPECT_EQ(recorded_when_it_holds(1), std::vector<std::string>{"https://example.org/100%"});
  EXPECT_EQ(webkit_web_view_get_uri(view), address);
  EXPECT_THAT(page_text(view), HasSubstr("Some text with a web link in it."));
}

TEST_F(PreviewWindowTest, ALinkToAHeadingScrollsThePage) {
  std::string text = "[Down to the end](#far-below)\n\n";
  // Two hundred paragraphs put the heading far below the first screen, so following the link must
  // scroll by more than 1000 pixels.
  for (int line = 0; line < 200; ++line) text += "Line " + std::to_string(line) + "\n\n";
  const fs::path file = user.folder().write("long.md", text + "## Far below\n");
  auto window = open(file);
  WebKitWebView *view = shown_view(*window);
  ASSERT_NE(view, nullptr);
  click(view, "a");
  EXPECT_TRUE(spin_until([&] { return evaluate(view, "String(window.scrollY > 1000)") == "true"; }));
  EXPECT_THAT(page_text(view), StartsWith("Down to the end"));
  // The scroll above shows that the click was handled, so a link within the page would be on
  // record by now if it had been sent to the browser.
  EXPECT_EQ(recorded_when_it_holds(0), std::vector<std::string>{});
}

TEST_F(PreviewWindowTest, NeitherARefreshNorAScriptReplacesThePage) {
  settings->unsafeHTMLOption = true;
  settings->inlineImageExtension = true;  // the page's scripts run
  struct Case {
    std::string html, target;
  };
  for (const Case &c : {
           Case{"<meta http-equiv='refresh' content='0; url=https://example.org/elsewhere'>",
                "https://example.org/elsewhere"},
           Case{"<img src='nowhere.png' onerror=\"location.href = 'https://example.org/scripted'\">",
                "https://example.org/scripted"},
       }) {
    SCOPED_TRACE(c.target);
    const fs::path file = user.folder().write("leaving.md", c.html + "\n\nThe document.\n");
    // Created before the window, since the page may ask to leave while it is still loading.
    NavigationWatch navigations;
    auto window = open(file);
    WebKitWebView *view = shown_view(*window);
    ASSERT_NE(view, nullptr);
    const std::string address = webkit_web_view_get_uri(view);
    // An unchanged address proves something only once the page has tried to leave. Without this
    // wait the test would also pass if the refresh or the script never ran.
    EXPECT_TRUE(spin_until([&] {
      const auto &asked = navigations.asked();
      return std::find(asked.begin(), asked.end(), c.target) != asked.end();
    })) << "the page never asked to leave";
    EXPECT_TRUE(spin_until([&] { return !webkit_web_view_is_loading(view); }));
    EXPECT_EQ(webkit_web_view_get_uri(view), address);
    EXPECT_THAT(page_text(view), HasSubstr("The document."));
    // Lets open wait for the page of the next case instead of accepting this one's completion.
    completions = 0;
  }
  EXPECT_EQ(browser->recorded().size(), opens_before) << "nobody clicked a link";
}

TEST_F(PreviewWindowTest, AnEditedFileShowsItsNewTextWhereTheReaderWas) {
  // This heading with its two line ends is 17 characters long, which substr(17) cuts off below.
  // The second version therefore has a new heading over the same 200 lines, and the old scroll
  // position still exists in it.
  std::string text = "# First version\n\n";
  for (int line = 0; line < 200; ++line) text += "Line " + std::to_string(line) + "\n\n";
  const fs::path file = user.folder().write("notes.md", text);
  auto window = open(file);
  WebKitWebView *view = shown_view(*window);
  ASSERT_NE(view, nullptr);
  evaluate(view, "window.scrollTo(0, 600)");
  // The position must have taken effect before the file changes, or there would be no place to
  // keep.
  ASSERT_TRUE(spin_until([&] { return evaluate(view, "String(window.scrollY)") == "600"; }));

  // Saved as editors save: a new file renamed over the old one.
  const fs::path saved = user.folder().write("notes.md.new", "# Second version\n\n" + text.substr(17));
  fs::rename(saved, file);
  EXPECT_TRUE(shows_text(view, "Second version"));
  EXPECT_TRUE(spin_until([&] { return evaluate(view, "String(window.scrollY)") == "600"; }))
      << "the reader keeps their place";

  // Written in place, in several pieces: the last piece shows.
  {
    std::ofstream out(file, std::ios::trunc);
    out << "# Third ";
    // Puts the first piece in the file on its own, so the page's follower can meet a half-written
    // document.
    out.flush();
    out << "version\n";
  }
  EXPECT_TRUE(shows_text(view, "Third version"));
  EXPECT_TRUE(failures.empty());
}

TEST_F(PreviewWindowTest, ChangedSettingsRenderThePageAgain) {
  const fs::path file = user.folder().write("plain.md", "~~struck~~\n");
  auto window = open(file);
  WebKitWebView *view = shown_view(*window);
  ASSERT_NE(view, nullptr);
  // One struck element at the start shows that the option is on, so that its disappearance below
  // can only come from the new settings. The document itself is not touched.
  ASSERT_EQ(evaluate(view, "String(document.querySelectorAll('del').length)"), "1");
  user.write_settings(R"({"strikethrough": false})");
  EXPECT_TRUE(spin_until([&] { return evaluate(view, "String(document.querySelectorAll('del').length)") == "0"; }));
}

TEST_F(PreviewWindowTest, AMissingFileSaysSoAndShowsOnceItIsThere) {
  const fs::path file = user.folder().path() / "later.md";
  auto window = open(file);
  WebKitWebView *view = shown_view(*window);
  ASSERT_NE(view, nullptr);
  const std::string message = "cannot read " + file.string() + ": No such file or directory";
  // The failed request is reported exactly once, and the same message is then looked for in the
  // page.
  EXPECT_EQ(failures, std::vector<std::string>{message});
  EXPECT_TRUE(shows_text(view, message));

  // The window has to notice a file that did not exist when it began to follow the path.
  user.folder().write("later.md", "Here at last.\n");
  EXPECT_TRUE(shows_text(view, "Here at last."));
}

TEST_F(PreviewWindowTest, EveryWayOfNamingTheDocumentFromItsFolderShowsItOrWhyNot) {
  const fs::path folder = user.folder().path() / "x";
  fs::create_directories(folder);
  fs::copy_file(kFixtures / "drawing.svg", folder / "drawing.svg");
  // The relative names below are resolved against this folder, and the destructor restores the old
  // one when the test ends.
  const CurrentFolder here(folder);
  for (const std::string &name : std::vector<std::string>{"doc.md", "./doc.md", "../x/doc.md", folder / "doc.md"}) {
    SCOPED_TRACE(name);
    // The previous round left the document behind; each name has to start from a missing file. In
    // the first round there is nothing to remove, which is no error.
    fs::remove(folder / "doc.md");
    failures.clear();
    completions = 0;
    auto window = open(name);
    WebKitWebView *view = shown_view(*window);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(failures.size(), 1u);
    // Holds for the relative names too: "doc.md" must be reported with a path that starts at the
    // root.
    EXPECT_THAT(failures[0], StartsWith("cannot read /")) << "the path made absolute";
    EXPECT_THAT(failures[0], EndsWith("doc.md: No such file or directory"));
    EXPECT_TRUE(shows_text(view, failures[0]));

    std::ofstream(folder / "doc.md") << "Named from its folder.\n\n![drawing](drawing.svg)\n";
    EXPECT_TRUE(shows_text(view, "Named from its folder."));
    EXPECT_TRUE(spin_until([&] { return evaluate(view, "String(document.images[0].naturalWidth)") == "120"; }))
        << "the drawing beside the document loads";

    // The same name, the file there from the start.
    auto again = open(name);
    // completions still counts the first window's request, so open did not wait this time. The
    // waits from here on do that instead.
    WebKitWebView *shown = shown_view(*again);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shows_text(shown, "Named from its folder."));
    EXPECT_TRUE(spin_until([&] { return evaluate(shown, "String(document.images[0].naturalWidth)") == "120"; }));
  }
}

TEST_F(PreviewWindowTest, ATooLargeFileSaysSoAndTheLatestStateAlwaysShows) {
  const fs::path file = user.folder().path() / "growing.md";
  auto window = open(file);
  WebKitWebView *view = shown_view(*window);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(shows_text(view, "No such file or directory"));

  // The newer error takes the older one's place.
  std::ofstream(file, std::ios::binary) << std::string(kLargestDocument + 1024 * 1024, 'x');
  // The limit of 8 MiB plus 1 MiB is 9437184 bytes, shown both rounded as 9.0 MiB and in full.
  const std::string message = "cannot show " + file.string() + ": it is 9.0 MiB (" +
                              std::to_string(kLargestDocument + 1024 * 1024) +
                              " bytes), more than the previewer renders (8 MiB)";
  EXPECT_TRUE(shows_text(view, message));
  // Only the last failure is compared, because the error for the missing file came before it and
  // the follower may report other states while the large file is being written.
  EXPECT_TRUE(spin_until([&] { return !failures.empty() && failures.back() == message; }));

  const fs::path saved = user.folder().write("growing.md.new", "Small again.\n");
  // The rename puts the complete small file in place in one step, so no partly written state can
  // be shown.
  fs::rename(saved, file);
  EXPECT_TRUE(shows_text(view, "Small again."));
}

TEST_F(PreviewWindowTest, AnOpenWindowFollowsTheInterfaceStyle) {
  const platform::GObjectOwner<GSettings> desktop(g_settings_new("org.gnome.desktop.interface"));
  struct Way {
    const char *name;
    std::function<void(bool dark)> set;
  };
  // Two independent sources of the dark style. Each way is undone by set(false), which for the
  // global file means removing it, so the second round starts light again.
  const Way ways[] = {
      {"global file",
       [this](bool dark) {
         if (dark) set_interface_style(R"({"AppleInterfaceStyle": "Dark"})");
         else fs::remove(global_file());
       }},
      {"desktop colour scheme",
       [&](bool dark) { g_settings_set_string(desktop.get(), "color-scheme", dark ? "prefer-dark" : "default"); }},
  };
  for (const Way &way : ways) {
    SCOPED_TRACE(way.name);
    auto window = open(kFixtures / "page.md");
    WebKitWebView *view = shown_view(*window);
    ASSERT_NE(view, nullptr);
    // The page must start light, or the wait for a dark one would prove nothing.
    ASSERT_FALSE(looks_dark(view));
    way.set(true);
    EXPECT_TRUE(spin_until([&] { return looks_dark(view); })) << "the page turns dark with the desktop";
    way.set(false);
    EXPECT_TRUE(spin_until([&] { return !looks_dark(view); }));
  }
}

TEST_F(PreviewWindowTest, CtrlWClosesTheWindowAndNothingIsLeftBehind) {
  // Ctrl+Q has to close the window in the same way as Ctrl+W.
  for (const guint key : {GDK_KEY_w, GDK_KEY_q}) {
    auto window = open(kFixtures / "page.md");
    ASSERT_NE(shown_view(*window), nullptr);
    GdkWindow *shown = gtk_widget_get_window(GTK_WIDGET(window->window()));
    gdk_test_simulate_key(shown, -1, -1, key, GDK_CONTROL_MASK, GDK_KEY_PRESS);
    gdk_test_simulate_key(shown, -1, -1, key, GDK_CONTROL_MASK, GDK_KEY_RELEASE);
    // The PreviewWindow object outlives its GTK window and reports the closing through a null
    // pointer.
    EXPECT_TRUE(spin_until([&] { return window->window() == nullptr; })) << gdk_keyval_name(key);
    // The controller and its views go after the window; criticals are fatal here.
    window.reset();
    // Lets work that was put off during the teardown run now, while this test can still fail
    // because of it.
    spin_until([] { return !g_main_context_pending(nullptr); });
    completions = 0;
  }
}

TEST_F(PreviewWindowTest, LegacyViewShowsItsMarkerAboveThePage) {
  settings->useLegacyPreview = true;
  auto window = open(kFixtures / "page.md");
  // The legacy view is a separate view of the controller, so shown_view, which looks at the other
  // one, is no use here.
  auto *view = dynamic_cast<GtkWebView *>(window->controller().legacyWebView().get());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(shows_text(view->webkit_view(), "LEGACY VIEW"));
  const Snapshot shot = snapshot_of(view->webkit_view());
  EXPECT_GT(shot.width, 400);
  EXPECT_GT(shot.dark_pixels, 200) << "the heading's letters";
  // Dark letters on a light page: there must be enough dark pixels for the heading, but fewer than
  // the background has light ones.
  EXPECT_GT(shot.light_pixels, shot.dark_pixels) << "the page's background";
  EXPECT_EQ(completions, 1);
}

TEST_F(PreviewWindowTest, DarkDesktopGivesADarkPage) {
  user.folder().write("home/.config/sorvane/global.json", R"({"AppleInterfaceStyle": "Dark"})");
  // The style is taken over before the window is made, so this covers a page that is dark from its
  // first rendering, not one that changes while open.
  follow_desktop_interface_style();
  auto window = open(kFixtures / "page.md");
  WebKitWebView *view = shown_view(*window);
  ASSERT_NE(view, nullptr);
  const Snapshot shot = snapshot_of(view);
  EXPECT_GT(shot.dark_pixels, shot.light_pixels) << "the page's background follows the dark desktop";
  user.folder().write("home/.config/sorvane/global.json", R"({"AppleInterfaceStyle": null})");
  // Applies the null style just written, which takes the dark one back before the next test.
  follow_desktop_interface_style();
}

TEST_F(PreviewWindowTest, WebViewsNeverLetPagesReachOtherFilesOrOpenWindows) {
  struct Case {
    bool legacy, unsafe_html, page_scripts;
  };
  // Page scripts are expected only in the last case, with unsafe HTML in the current view. The
  // first case shows that the legacy view keeps them off even then.
  for (const Case c : {Case{true, true, false}, Case{false, false, false}, Case{false, true, true}}) {
    settings->useLegacyPreview = c.legacy;
    settings->unsafeHTMLOption = c.unsafe_html;
    auto controller = PreviewViewController::make(environment);
    // Creates the views without a window or a document; their settings can be read straight away.
    controller->loadView();
    auto *view = dynamic_cast<GtkWebView *>(c.legacy ? controller->legacyWebView().get() : controller->webView().get());
    ASSERT_NE(view, nullptr);
    // Each of the three that must be off starts as TRUE, so a property that was not read cannot
    // pass for one that is off.
    gboolean file_access = TRUE, universal_access = TRUE, windows = TRUE, page_scripts = FALSE;
    g_object_get(webkit_web_view_get_settings(view->webkit_view()), "allow-file-access-from-file-urls", &file_access,
                 "allow-universal-access-from-file-urls", &universal_access,
                 "javascript-can-open-windows-automatically", &windows, "enable-javascript-markup", &page_scripts,
                 nullptr);
    SCOPED_TRACE(::testing::Message() << "legacy " << c.legacy << " unsafe HTML " << c.unsafe_html);
    EXPECT_FALSE(file_access);
    EXPECT_FALSE(universal_access);
    EXPECT_FALSE(windows);
    EXPECT_EQ(page_scripts != FALSE, c.page_scripts);
    EXPECT_FALSE(gtk_widget_get_can_focus(GTK_WIDGET(view->webkit_view())));
  }
}

// Walks the widget tree depth first and gathers the label texts in that order. credits is left
// alone when there is no web view, so callers start it as nullptr; with several, the last one
// found wins.
void collect(GtkWidget *widget, std::vector<std::string> &labels, WebKitWebView *&credits) {
  if (GTK_IS_LABEL(widget)) labels.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
  if (WEBKIT_IS_WEB_VIEW(widget)) credits = WEBKIT_WEB_VIEW(widget);
  if (GTK_IS_CONTAINER(widget)) {
    GList *children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList *item = children; item != nullptr; item = item->next) collect(GTK_WIDGET(item->data), labels, credits);
    // The list belongs to the caller but the widgets in it do not, so only the list is freed.
    g_list_free(children);
  }
}

TEST_F(PreviewWindowTest, AboutWindowSendsCreditLinksToTheBrowserAndClosesOnCancel) {
  // The test program lives outside the application folder, so its bundle is
  // named here; the colours and engines are the desktop's.
  AboutSources sources = desktop_about_sources();
  sources.infoDictionary = [] { return info_dictionary(platform::Bundle::open(SORVANE_APP_DIR)); };
  AboutViewController content(sources);
  // Declared after the content it is given, so it is destroyed first.
  AboutWindowController about;
  about.loadWindow(content);
  about.showWindow();
  ASSERT_NE(about.window(), nullptr);
  std::vector<std::string> labels;
  WebKitWebView *credits = nullptr;
  collect(GTK_WIDGET(about.window()), labels, credits);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Sorvane"), labels.end());
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const std::string &text) {
    // "Version  ()", with two spaces, is the label with its values left empty, so the prefix alone
    // does not count as found.
    return text.starts_with("Version ") && text != "Version  ()";
  })) << "the build's information is found";

  ASSERT_NE(credits, nullptr);
  ASSERT_TRUE(shows_text(credits, "Libraries"));
  // The href property gives the complete address as the page resolves it, and the browser must
  // record exactly that. The test thus needs no fixed link from the credits.
  const std::string link = evaluate(credits, "document.querySelector('a[href^=\"http\"]').href");
  ASSERT_THAT(link, StartsWith("http"));
  click(credits, "a[href^=\"http\"]");
  EXPECT_EQ(recorded_when_it_holds(1), std::vector<std::string>{link});
  EXPECT_THAT(page_text(credits), HasSubstr("Libraries")) << "the credits stay in the window";

  about.cancel(nullptr);
  // The window may go in a later turn of the loop, so its pointer is polled.
  EXPECT_TRUE(spin_until([&] { return about.window() == nullptr; }));
}

TEST_F(PreviewWindowTest, AboutLinksReadOnTheDarkBackground) {
  set_interface_style(R"({"AppleInterfaceStyle": "Dark"})");
  // Comes before the content is created, so that the About window is built with the dark style.
  follow_desktop_interface_style();
  AboutViewController content(desktop_about_sources());
  AboutWindowController about;
  about.loadWindow(content);
  about.showWindow();
  std::vector<std::string> labels;
  WebKitWebView *credits = nullptr;
  collect(GTK_WIDGET(about.window()), labels, credits);
  ASSERT_NE(credits, nullptr);
  ASSERT_TRUE(shows_text(credits, "Libraries"));
  const auto link = css_colour(evaluate(credits, "getComputedStyle(document.querySelector('a')).color"));
  const auto background = css_colour(evaluate(credits, "getComputedStyle(document.querySelector('div')).backgroundColor"));
  // The sum of the three channels runs from 0 to 3, so a value below 1.0 means an average below
  // one third.
  EXPECT_LT(background.red + background.green + background.blue, 1.0) << "a dark theme";
  // Computed colours are compared, so whatever style rules apply to the first link and the first
  // block are taken into account.
  EXPECT_GE(contrast_ratio(link, background), kReadableContrast);
  set_interface_style(R"({"AppleInterfaceStyle": null})");
  follow_desktop_interface_style();
}

}  // namespace
}  // namespace sorvane::preview

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The clicks and keys of the tests reach the windows as core X events,
  // which GDK reads only in this mode.
  g_setenv("GDK_CORE_DEVICE_EVENTS", "1", TRUE);
  // GDK reads its environment as it starts up, so the variable has to be set before this call.
  // Unlike gtk_init, it returns when there is no display, and the program can end with a message
  // and a failure code.
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}
