// The controller's views, its two entries and the page it renders.
#include "controller_fixture.hpp"

#include "platform/notification/notification_center.hpp"

#include <unistd.h>

namespace sorvane::preview::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The two accessors exclude each other: the one for the kind in use returns the view that the
// toolkit made, the other returns null. Code that needs a view has to check which one it has.
TEST_F(ControllerTest, LoadViewMakesTheModernViewByDefault) {
  PreviewViewController &made = loaded_controller();
  ASSERT_EQ(toolkit.made.size(), 1u);
  EXPECT_EQ(made_view().kind, WebViewKind::modern);
  EXPECT_EQ(made.webView(), toolkit.made[0]);
  EXPECT_EQ(made.legacyWebView(), nullptr);
  EXPECT_FALSE(made_view().navigation.expired()) << "the controller decides the modern view's navigations";
}

TEST_F(ControllerTest, LoadViewMakesTheLegacyViewWhenAskedFor) {
  settings->useLegacyPreview = true;
  PreviewViewController &made = loaded_controller();
  ASSERT_EQ(toolkit.made.size(), 1u);
  EXPECT_EQ(made_view().kind, WebViewKind::legacy);
  EXPECT_EQ(made.legacyWebView(), toolkit.made[0]);
  EXPECT_EQ(made.webView(), nullptr);

  const WebPreferences preferences = made_view().preferences();
  EXPECT_FALSE(preferences.javaScriptEnabled);
  EXPECT_TRUE(preferences.loadsImagesAutomatically);
  EXPECT_FALSE(preferences.plugInsEnabled);
  EXPECT_FALSE(preferences.allowsAirPlayForMediaPlayback);
  EXPECT_FALSE(made_view().draws_background);
  EXPECT_FALSE(made_view().configuration.canBecomeKeyView);
  // Flexible in both directions, so that the view follows its parent when the window is resized.
  EXPECT_EQ(made_view().mask, flexibleWidth | flexibleHeight);
  EXPECT_FALSE(made_view().frame_load.expired());
  EXPECT_TRUE(made_view().navigation.expired()) << "the legacy view decides its navigations itself";
  // Compared as a whole list, so a second view left in the root would be noticed as well.
  EXPECT_EQ(toolkit.root_view->subviews, std::vector<WebView *>{toolkit.made[0].get()});
  // Registrations are counted per settings object, and loading the view must add exactly one. The
  // next test relies on the same count going back to zero.
  EXPECT_EQ(platform::DistributedNotificationCenter::defaultCenter().registration_count(settings.get()), 1u);
}

// The fixture keeps the settings alive beyond the controller, so the registration does not vanish
// along with its object. The controller has to end it when it is released.
TEST_F(ControllerTest, ReleasingTheControllerStopsMonitoring) {
  loaded_controller();
  controller_pointer.reset();
  EXPECT_EQ(platform::DistributedNotificationCenter::defaultCenter().registration_count(settings.get()), 0u);
}

// Neither option is enough alone: of the four combinations only true and true turns JavaScript on.
// The options are set before loading because the configuration is handed over when the view is
// made, hence a new controller for each row.
TEST_F(ControllerTest, ModernViewRunsJavaScriptOnlyWithRawHTMLAndInlineImages) {
  struct Case {
    bool unsafe_html, inline_images, javascript;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                       Case{false, false, false}}) {
    start_over();
    settings->useLegacyPreview = false;
    settings->unsafeHTMLOption = c.unsafe_html;
    settings->inlineImageExtension = c.inline_images;
    loaded_controller();
    ASSERT_EQ(made_view().kind, WebViewKind::modern);
    EXPECT_EQ(made_view().configuration.preferences.javaScriptEnabled, c.javascript)
        << "unsafeHTML " << c.unsafe_html << " inline images " << c.inline_images;
    EXPECT_FALSE(made_view().configuration.preferences.allowsAirPlayForMediaPlayback);
    EXPECT_FALSE(made_view().configuration.canBecomeKeyView);
  }
}

// The frame depends on the platform alone: the full bounds on the modern one, inset by 2 on the
// old one, for both kinds of view. The border depends on both values, and of the four rows only
// the modern view on the old platform has one.
TEST_F(ControllerTest, FrameAndBorderFollowThePlatform) {
  struct Case {
    bool modern, legacy_preview;
    Rect frame;
    double borderWidth;
    bool border_colour;
  };
  const Rect bounds{0, 0, 640, 480};
  for (const Case c : {Case{true, false, bounds, 0, false}, Case{false, false, bounds.insetBy(2, 2), 1, true},
                       Case{true, true, bounds, 0, false}, Case{false, true, bounds.insetBy(2, 2), 0, false}}) {
    start_over();
    environment.platform = c.modern ? platform::PlatformVersion::current() : platform::PlatformVersion::legacy();
    settings->useLegacyPreview = c.legacy_preview;
    loaded_controller();
    SCOPED_TRACE(::testing::Message() << "modern " << c.modern << " legacy preview " << c.legacy_preview);
    EXPECT_EQ(made_view().frame(), c.frame);
    EXPECT_EQ(made_view().layer.borderWidth, c.borderWidth);
    // Width and colour are checked separately, since a view without a border must have no colour
    // set at all, not merely a width of 0.
    EXPECT_EQ(made_view().layer.borderColor.has_value(), c.border_colour);
    if (c.border_colour) {
      EXPECT_EQ(made_view().layer.borderColor->red, kGridColor.red);
    }
  }
}

TEST_F(ControllerTest, OnlyTheModernPlatformBindsTheLauncher) {
  EXPECT_EQ(loaded_controller().launcherService(), launcher);
  // Disappearing must release the launcher, not just stop using it.
  controller().viewDidDisappear();
  EXPECT_EQ(controller().launcherService(), nullptr);

  // The platform counts when a controller is loaded, so the old one is dropped first and
  // loaded_controller() has to build another.
  controller_pointer.reset();
  environment.platform = platform::PlatformVersion::legacy();
  EXPECT_EQ(loaded_controller().launcherService(), nullptr);
}

// The stored size reaches the outside in two ways, through the controller's preferred size and
// through the reply of the data entry. Both must give 0 by 0 when nothing is stored, not a made-up
// default.
TEST_F(ControllerTest, WindowSizeIsZeroWhenNoneIsStored) {
  const fs::path file = document("doc.md", "# Title\n");
  EXPECT_EQ(loaded_controller().preferredContentSize(), (rendering::Settings::Size{0, 0}));
  // Stays empty if the callback is never called, which the assertion after the request then
  // catches.
  std::optional<platform::quicklook::QLPreviewReply> reply;
  controller().providePreview(platform::quicklook::QLFilePreviewRequest(file),
                              [&](const auto &made, const std::optional<Error> &error) {
                                EXPECT_FALSE(error);
                                reply = made;
                              });
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->contentSize(), (platform::quicklook::ContentSize{0, 0}));

  user.write_settings(R"({"ql-window-width": 900, "ql-window-height": 700})");
  controller_pointer.reset();
  // The settings object outlives the controller and keeps the values it has already read, so the
  // new file counts only after this call.
  settings->initFromDefaults();
  EXPECT_EQ(loaded_controller().preferredContentSize(), (rendering::Settings::Size{900, 700}));
}

TEST_F(ControllerTest, LegacyPreviewShowsThePrefixWithoutBaseURLAndTheDataEntryDoesNot) {
  settings->useLegacyPreview = true;
  const fs::path file = document("notes/doc.md", "# Title\n\n![x](image.png)\n");
  loaded_controller().preparePreviewOfFile(file, recorder());
  ASSERT_EQ(made_view().loads.size(), 1u);
  // These names refer to an entry inside the view's list and are read again at the end of the
  // test. Another load in between could move the entry and leave them dangling.
  const auto &[html, baseURL] = made_view().loads[0];
  EXPECT_TRUE(html.starts_with("LEGACY VIEW <!doctype html>")) << html.substr(0, 40);
  EXPECT_FALSE(baseURL);

  std::string data;
  controller().providePreview(platform::quicklook::QLFilePreviewRequest(file),
                              [&](const std::optional<platform::quicklook::QLPreviewReply> &reply, const std::optional<Error> &) {
                                ASSERT_TRUE(reply);
                                EXPECT_EQ(reply->contentType(), "public.html");
                                EXPECT_EQ(reply->stringEncoding(), platform::quicklook::StringEncoding::utf8);
                                data = reply->data();
                              });
  EXPECT_TRUE(data.starts_with("<!doctype html>"));
  // Ties the two entries together: apart from the prefix, the page in the view and the data are
  // the same byte for byte.
  EXPECT_EQ("LEGACY VIEW " + data, html);
}

TEST_F(ControllerTest, DataEntryReloadsTheStoredSettings) {
  const fs::path file = document("doc.md", "# Title\n");
  // Unlike in the window size test, nothing here rereads the settings by hand. Only the data entry
  // itself can pick up the new value, which shows both in the shared settings object and as a
  // table in the page.
  user.write_settings(R"({"debug": true})");
  std::string data;
  controller().providePreview(platform::quicklook::QLFilePreviewRequest(file),
                              [&](const auto &reply, const std::optional<Error> &) { data = reply->data(); });
  EXPECT_TRUE(settings->debug);
  EXPECT_THAT(data, HasSubstr("<table"));
}

TEST_F(ControllerTest, ModernPreviewLoadsWithTheFolderAsBaseURL) {
  settings->useLegacyPreview = false;
  const fs::path file = document("my notes/doc.md", "# Title\n");
  loaded_controller().preparePreviewOfFile(file, recorder());
  ASSERT_EQ(made_view().loads.size(), 1u);
  EXPECT_FALSE(made_view().loads[0].first.starts_with("LEGACY"));
  // The space must be escaped as %20, and the slash at the end matters: relative addresses replace
  // whatever follows the last slash. Without it image.png would be looked up beside the folder
  // instead of inside it.
  EXPECT_EQ(made_view().loads[0].second, "file://" + (user.folder().path() / "my%20notes").string() + "/");
  EXPECT_TRUE(made_view().hidden);
}

// A bundle is a folder, so the text has to be found inside it, while the title remains the
// bundle's own name. text.md is preferred and text.markdown is used when it is absent.
TEST_F(ControllerTest, TextBundlesPreviewTheirMarkdownFile) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    std::string expected;  // text that must be in the page
  };
  const std::vector<Case> cases = {
      {{{"text.md", "from text.md"}, {"text.markdown", "from text.markdown"}}, "from text.md"},
      {{{"text.markdown", "from text.markdown"}}, "from text.markdown"},
  };
  int index = 0;
  for (const Case &c : cases) {
    // The running number gives each row a folder of its own. Otherwise text.md of the first row
    // would still be there in the second and win again.
    const fs::path bundle = user.folder().path() / ("Notes" + std::to_string(index++) + ".textbundle");
    fs::create_directories(bundle);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the page is rendered.
    for (const auto &[name, text] : c.files) std::ofstream(bundle / name) << text;
    const std::string page = controller().renderMD(bundle);
    EXPECT_THAT(page, HasSubstr("<title>" + bundle.filename().string() + "</title>"));
    EXPECT_THAT(page, HasSubstr(c.expected));
    // Only this row has both files. The two texts part at "text.md" and "text.ma", so neither
    // search can match the other's text by accident.
    if (c.expected == "from text.md") {
      EXPECT_THAT(page, Not(HasSubstr("from text.markdown")));
    }
    // std::filesystem gives an empty file name for a path that ends in a slash, so a title taken
    // straight from it would be blank.
    EXPECT_EQ(controller().renderMD(bundle.string() + "/"), page) << "a trailing / names the same bundle";
  }
}

TEST_F(ControllerTest, ADocumentThatCannotBeReadIsAnErrorNamingFileAndReason) {
  const fs::path bundle = user.folder().path() / "Empty.textbundle";
  fs::create_directories(bundle);
  const fs::path locked = document("locked.md", "secret\n");
  fs::permissions(locked, fs::perms::none);
  // Root may read a file even without any permission bits. Whether the file can be read is
  // therefore tried out, and the row for it is added only if the attempt fails.
  const bool root_reads_anything = ::access(locked.c_str(), R_OK) == 0;
  struct Case {
    fs::path url;
    std::string message;
  };
  // The message must name the file that was tried, not the address that was asked for: an empty
  // bundle reports text.markdown, the last choice. A plain folder gets a reason of its own, as it
  // exists but cannot be read as text.
  std::vector<Case> cases = {
      {user.folder().path() / "missing.md", "cannot read " + (user.folder().path() / "missing.md").string() +
                                                ": No such file or directory"},
      {bundle, "cannot read " + (bundle / "text.markdown").string() + ": No such file or directory"},
      {user.folder().path(), "cannot read " + user.folder().path().string() + ": Is a directory"},
  };
  if (!root_reads_anything) cases.push_back({locked, "cannot read " + locked.string() + ": Permission denied"});
  for (const Case &c : cases) {
    std::optional<Error> failure;
    controller().providePreview(platform::quicklook::QLFilePreviewRequest(c.url),
                                [&](const auto &reply, const std::optional<Error> &error) {
                                  EXPECT_FALSE(reply);
                                  failure = error;
                                });
    ASSERT_TRUE(failure) << c.url;
    EXPECT_EQ(failure->localizedDescription, c.message);
  }
}

// Only a missing style and the exact word "Light" give the light theme. Anything else counts as
// dark, including "Blue" and the lower-case "light", so the comparison must stay sensitive to
// case.
TEST_F(ControllerTest, AppearanceFollowsTheInterfaceStyle) {
  settings->debug = true;
  // Made-up names that occur nowhere else in the page, so finding one and not the other shows
  // which of the two settings was picked.
  settings->syntaxThemeLight = "light-theme-name";
  settings->syntaxThemeDark = "dark-theme-name";
  const fs::path file = document("doc.md", "text\n");
  struct Case {
    std::optional<std::string> style;
    bool dark;
  };
  for (const Case &c : {Case{std::nullopt, false}, Case{"Light", false}, Case{"Dark", true}, Case{"Blue", true},
                        Case{"light", true}}) {
    if (c.style) set_interface_style(R"({"AppleInterfaceStyle": ")" + *c.style + R"("})");
    else set_interface_style(R"({"AppleInterfaceStyle": null})");
    const std::string page = controller().renderMD(file);
    EXPECT_THAT(page, HasSubstr(c.dark ? "dark-theme-name" : "light-theme-name")) << c.style.value_or("missing");
    EXPECT_THAT(page, Not(HasSubstr(c.dark ? "light-theme-name" : "dark-theme-name"))) << c.style.value_or("missing");
  }
}

}  // namespace
}  // namespace sorvane::preview::test
