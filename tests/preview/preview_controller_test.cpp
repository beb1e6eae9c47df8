// The controller's views, its two entries and the page it renders.
#include "controller_fixture.hpp"

#include "platform/notification/notification_center.hpp"

#include <unistd.h>

namespace sorvane::preview::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(ControllerTest, LoadViewMakesTheModernViewByDefault) {
  PreviewViewController &made = loadedController();
  ASSERT_EQ(toolkit.made.size(), 1u);
  EXPECT_EQ(madeView().kind, WebViewKind::modern);
  EXPECT_EQ(made.webView(), toolkit.made[0]);
  EXPECT_EQ(made.legacyWebView(), nullptr);
  EXPECT_FALSE(madeView().navigation.expired()) << "the controller decides the modern view's navigations";
}

TEST_F(ControllerTest, LoadViewMakesTheLegacyViewWhenAskedFor) {
  settings->useLegacyPreview = true;
  PreviewViewController &made = loadedController();
  ASSERT_EQ(toolkit.made.size(), 1u);
  EXPECT_EQ(madeView().kind, WebViewKind::legacy);
  EXPECT_EQ(made.legacyWebView(), toolkit.made[0]);
  EXPECT_EQ(made.webView(), nullptr);

  const WebPreferences preferences = madeView().preferences();
  EXPECT_FALSE(preferences.javaScriptEnabled);
  EXPECT_TRUE(preferences.loadsImagesAutomatically);
  EXPECT_FALSE(preferences.plugInsEnabled);
  EXPECT_FALSE(preferences.allowsAirPlayForMediaPlayback);
  EXPECT_FALSE(madeView().drawsBackground);
  EXPECT_FALSE(madeView().configuration.canBecomeKeyView);
  EXPECT_EQ(madeView().mask, flexibleWidth | flexibleHeight);
  EXPECT_FALSE(madeView().frameLoad.expired());
  EXPECT_TRUE(madeView().navigation.expired()) << "the legacy view decides its navigations itself";
  EXPECT_EQ(toolkit.rootView->subviews, std::vector<WebView *>{toolkit.made[0].get()});
  EXPECT_EQ(platform::DistributedNotificationCenter::defaultCenter().registration_count(settings.get()), 1u);
}

TEST_F(ControllerTest, ReleasingTheControllerStopsMonitoring) {
  loadedController();
  controllerPointer.reset();
  EXPECT_EQ(platform::DistributedNotificationCenter::defaultCenter().registration_count(settings.get()), 0u);
}

TEST_F(ControllerTest, ModernViewRunsJavaScriptOnlyWithRawHTMLAndInlineImages) {
  struct Case {
    bool unsafeHTML, inlineImages, javaScript;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                       Case{false, false, false}}) {
    toolkit.made.clear();
    controllerPointer.reset();
    settings->useLegacyPreview = false;
    settings->unsafeHTMLOption = c.unsafeHTML;
    settings->inlineImageExtension = c.inlineImages;
    loadedController();
    ASSERT_EQ(madeView().kind, WebViewKind::modern);
    EXPECT_EQ(madeView().configuration.preferences.javaScriptEnabled, c.javaScript)
        << "unsafeHTML " << c.unsafeHTML << " inline images " << c.inlineImages;
    EXPECT_FALSE(madeView().configuration.preferences.allowsAirPlayForMediaPlayback);
    EXPECT_FALSE(madeView().configuration.canBecomeKeyView);
  }
}

TEST_F(ControllerTest, FrameAndBorderFollowThePlatform) {
  struct Case {
    bool modern, legacyPreview;
    Rect frame;
    double borderWidth;
    bool borderColour;
  };
  const Rect bounds{0, 0, 640, 480};
  for (const Case c : {Case{true, false, bounds, 0, false}, Case{false, false, bounds.insetBy(2, 2), 1, true},
                       Case{true, true, bounds, 0, false}, Case{false, true, bounds.insetBy(2, 2), 0, false}}) {
    toolkit.made.clear();
    controllerPointer.reset();
    environment.platform = c.modern ? platform::PlatformVersion::current() : platform::PlatformVersion::legacy();
    settings->useLegacyPreview = c.legacyPreview;
    loadedController();
    SCOPED_TRACE(::testing::Message() << "modern " << c.modern << " legacy preview " << c.legacyPreview);
    EXPECT_EQ(madeView().frame(), c.frame);
    EXPECT_EQ(madeView().layer.borderWidth, c.borderWidth);
    EXPECT_EQ(madeView().layer.borderColor.has_value(), c.borderColour);
    if (c.borderColour) {
      EXPECT_EQ(madeView().layer.borderColor->red, kGridColor.red);
    }
  }
}

TEST_F(ControllerTest, OnlyTheModernPlatformBindsTheLauncher) {
  EXPECT_EQ(loadedController().launcherService(), launcher);
  controller().viewDidDisappear();
  EXPECT_EQ(controller().launcherService(), nullptr);

  controllerPointer.reset();
  environment.platform = platform::PlatformVersion::legacy();
  EXPECT_EQ(loadedController().launcherService(), nullptr);
}

TEST_F(ControllerTest, WindowSizeIsZeroWhenNoneIsStored) {
  const fs::path file = document("doc.md", "# Title\n");
  EXPECT_EQ(loadedController().preferredContentSize(), (rendering::Settings::Size{0, 0}));
  std::optional<platform::quicklook::QLPreviewReply> reply;
  controller().providePreview(platform::quicklook::QLFilePreviewRequest(file),
                              [&](const auto &made, const std::optional<Error> &error) {
                                EXPECT_FALSE(error);
                                reply = made;
                              });
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->contentSize(), (platform::quicklook::ContentSize{0, 0}));

  user.writeSettings(R"({"ql-window-width": 900, "ql-window-height": 700})");
  controllerPointer.reset();
  settings->initFromDefaults();
  EXPECT_EQ(loadedController().preferredContentSize(), (rendering::Settings::Size{900, 700}));
}

TEST_F(ControllerTest, LegacyPreviewShowsThePrefixWithoutBaseURLAndTheDataEntryDoesNot) {
  settings->useLegacyPreview = true;
  const fs::path file = document("notes/doc.md", "# Title\n\n![x](image.png)\n");
  loadedController().preparePreviewOfFile(file, recorder());
  ASSERT_EQ(madeView().loads.size(), 1u);
  const auto &[html, baseURL] = madeView().loads[0];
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
  EXPECT_EQ("LEGACY VIEW " + data, html);
}

TEST_F(ControllerTest, DataEntryReloadsTheStoredSettings) {
  const fs::path file = document("doc.md", "# Title\n");
  user.writeSettings(R"({"debug": true})");
  std::string data;
  controller().providePreview(platform::quicklook::QLFilePreviewRequest(file),
                              [&](const auto &reply, const std::optional<Error> &) { data = reply->data(); });
  EXPECT_TRUE(settings->debug);
  EXPECT_THAT(data, HasSubstr("<table"));
}

TEST_F(ControllerTest, ModernPreviewLoadsWithTheFolderAsBaseURL) {
  settings->useLegacyPreview = false;
  const fs::path file = document("my notes/doc.md", "# Title\n");
  loadedController().preparePreviewOfFile(file, recorder());
  ASSERT_EQ(madeView().loads.size(), 1u);
  EXPECT_FALSE(madeView().loads[0].first.starts_with("LEGACY"));
  EXPECT_EQ(madeView().loads[0].second, "file://" + (user.folder().path() / "my%20notes").string() + "/");
  EXPECT_TRUE(madeView().hidden);
}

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
    const fs::path bundle = user.folder().path() / ("Notes" + std::to_string(index++) + ".textbundle");
    fs::create_directories(bundle);
    for (const auto &[name, text] : c.files) std::ofstream(bundle / name) << text;
    const std::string page = controller().renderMD(bundle);
    EXPECT_THAT(page, HasSubstr("<title>" + bundle.filename().string() + "</title>"));
    EXPECT_THAT(page, HasSubstr(c.expected));
    if (c.expected == "from text.md") {
      EXPECT_THAT(page, Not(HasSubstr("from text.markdown")));
    }
    EXPECT_EQ(controller().renderMD(bundle.string() + "/"), page) << "a trailing / names the same bundle";
  }
}

TEST_F(ControllerTest, ADocumentThatCannotBeReadIsAnErrorNamingFileAndReason) {
  const fs::path bundle = user.folder().path() / "Empty.textbundle";
  fs::create_directories(bundle);
  const fs::path locked = document("locked.md", "secret\n");
  fs::permissions(locked, fs::perms::none);
  const bool rootReadsAnything = ::access(locked.c_str(), R_OK) == 0;
  struct Case {
    fs::path url;
    std::string message;
  };
  std::vector<Case> cases = {
      {user.folder().path() / "missing.md", "cannot read " + (user.folder().path() / "missing.md").string() +
                                                ": No such file or directory"},
      {bundle, "cannot read " + (bundle / "text.markdown").string() + ": No such file or directory"},
      {user.folder().path(), "cannot read " + user.folder().path().string() + ": Is a directory"},
  };
  if (!rootReadsAnything) cases.push_back({locked, "cannot read " + locked.string() + ": Permission denied"});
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

TEST_F(ControllerTest, AppearanceFollowsTheInterfaceStyle) {
  settings->debug = true;
  settings->syntaxThemeLight = "light-theme-name";
  settings->syntaxThemeDark = "dark-theme-name";
  const fs::path file = document("doc.md", "text\n");
  struct Case {
    std::optional<std::string> style;
    bool dark;
  };
  for (const Case &c : {Case{std::nullopt, false}, Case{"Light", false}, Case{"Dark", true}, Case{"Blue", true},
                        Case{"light", true}}) {
    if (c.style) setInterfaceStyle(R"({"AppleInterfaceStyle": ")" + *c.style + R"("})");
    else setInterfaceStyle(R"({"AppleInterfaceStyle": null})");
    const std::string page = controller().renderMD(file);
    EXPECT_THAT(page, HasSubstr(c.dark ? "dark-theme-name" : "light-theme-name")) << c.style.value_or("missing");
    EXPECT_THAT(page, Not(HasSubstr(c.dark ? "light-theme-name" : "dark-theme-name"))) << c.style.value_or("missing");
  }
}

}  // namespace
}  // namespace sorvane::preview::test
