// How a view-based request completes, and where clicked links go.
#include "controller_fixture.hpp"

#include <stdexcept>

namespace sorvane::preview::test {
namespace {

// Shared by the tests that make a load fail. The third field is the text a failed request must
// hand on as the localizedDescription of its completion error.
const LoadError kLoadError{"WebKitNetworkError", 302, "Load request cancelled"};

class PageLoadingTest : public ControllerTest {
 protected:
  // Leaves a request open: the controller is loaded and asked for a preview, but no page load has
  // finished or failed yet. The setting is written first because the view is already made when
  // loaded_controller() returns, so a later change would come too late.
  void prepare(bool legacy) {
    settings->useLegacyPreview = legacy;
    loaded_controller().preparePreviewOfFile(document("doc.md", "# Title\n"), recorder());
  }
};

TEST_F(PageLoadingTest, RequestCompletesExactlyOnce) {
  enum Step { finish, fail };
  // The first step alone settles the request, so failed describes steps[0] and the second step
  // must change nothing. For example {fail, finish} expects one completion with an error, and
  // {finish, fail} one without. The trace reads steps[0], so a case needs at least one step.
  struct Case {
    bool legacy;
    std::vector<Step> steps;
    bool failed;
  };
  const std::vector<Case> cases = {{false, {finish, finish}, false}, {false, {finish, fail}, false},
                                   {false, {fail, finish}, true},    {true, {finish, finish}, false},
                                   {true, {finish, fail}, false},    {true, {fail, fail}, true}};
  for (const Case &c : cases) {
    // All cases share one test body. Without a fresh start the second case would still hold the
    // first one's completion and count 2 instead of 1.
    start_over();
    prepare(c.legacy);
    for (Step step : c.steps) step == finish ? made_view().finish() : made_view().fail(kLoadError);
    // The step prints as a number, 0 for finish and 1 for fail.
    SCOPED_TRACE(::testing::Message() << "legacy " << c.legacy << " first step " << c.steps[0]);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].has_value(), c.failed);
    if (c.failed) {
      EXPECT_EQ(completions[0]->localizedDescription, kLoadError.description);
    }
    // An answered request must also drop its handler, since a handler left behind could be called
    // by a later navigation.
    EXPECT_FALSE(controller().has_pending_handler());
  }
}

TEST_F(PageLoadingTest, ModernViewStaysHiddenUntilTheDelayedTaskRuns) {
  prepare(false);
  EXPECT_TRUE(made_view().hidden);
  made_view().finish();
  // The completion is reported as soon as the page has loaded; only showing the view waits for the
  // queue.
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_TRUE(made_view().hidden) << "shown only by the delayed task";
  ASSERT_EQ(queue.tasks.size(), 1u);
  EXPECT_EQ(queue.tasks[0].first, std::chrono::milliseconds(100));

  queue.run_all();
  EXPECT_FALSE(made_view().hidden);
}

TEST_F(PageLoadingTest, AReleasedControllerGoesAtOnceAndItsDelayedShowDoesNothing) {
  prepare(false);
  made_view().finish();
  ASSERT_EQ(queue.tasks.size(), 1u);
  // A weak pointer watches the controller without owning it. A shared one would keep it alive and
  // defeat the check below.
  std::weak_ptr<PreviewViewController> alive = controller_pointer;
  // Held separately so that hidden can still be read once the controller is gone.
  std::shared_ptr<FakeWebView> view = toolkit.made[0];
  controller_pointer.reset();
  EXPECT_TRUE(alive.expired()) << "the pending show must not keep it past its window";
  // The task is still queued and does run; it has to notice that its controller is gone and leave
  // the view hidden.
  queue.run_all();
  EXPECT_TRUE(view->hidden);
}

TEST_F(PageLoadingTest, LaterNavigationsOnlyShowTheViewAgain) {
  prepare(false);
  made_view().finish();
  queue.run_all();
  // Hidden by hand because the first run already showed the view; otherwise the last check would
  // pass even if the second finish did nothing.
  made_view().hidden = true;
  made_view().finish();
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(queue.tasks.size(), 1u);
  queue.run_all();
  EXPECT_FALSE(made_view().hidden);
}

TEST_F(PageLoadingTest, FailureShowsTheViewAtOnceOnlyWithAPendingRequest) {
  prepare(false);
  made_view().fail(kLoadError);
  // Unlike a finish, a failure does not go through the queue: the view is visible before any task
  // runs, and none is added.
  EXPECT_FALSE(made_view().hidden);
  EXPECT_TRUE(queue.tasks.empty());

  made_view().hidden = true;
  made_view().fail(kLoadError);
  EXPECT_TRUE(made_view().hidden) << "without a pending request a failure does nothing";
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(PageLoadingTest, RenderErrorCompletesOnceAndOnlyTheModernViewShowsIt) {
  // The renderer throws whatever path it gets, so the file need not exist. The loop relies on
  // start_over() keeping this replacement, as both rounds expect the same error code.
  environment.page_renderer = [](const fs::path &) -> std::string {
    throw rendering::CMARK_Error(rendering::CMARK_Error::parser_parse);
  };
  for (bool legacy : {true, false}) {
    start_over();
    settings->useLegacyPreview = legacy;
    loaded_controller().preparePreviewOfFile("/nowhere/doc.md", recorder());
    ASSERT_EQ(completions.size(), 1u) << "completed before the entry returns";
    ASSERT_TRUE(completions[0]);
    EXPECT_EQ(completions[0]->code, rendering::CMARK_Error::parser_parse);
    // Both views report the error to the caller, but the legacy one loads nothing, while the
    // modern one gets a page containing the error text.
    if (legacy) {
      EXPECT_TRUE(made_view().loads.empty());
    } else {
      ASSERT_EQ(made_view().loads.size(), 1u);
      EXPECT_THAT(made_view().loads[0].first, ::testing::HasSubstr(completions[0]->localizedDescription));
      EXPECT_FALSE(made_view().hidden) << "the error shows at once";
    }
    // The error page is itself a load that finishes later, when the request has already been
    // answered.
    made_view().finish();
    EXPECT_EQ(completions.size(), 1u) << "a later page load must not complete it again";
  }

  bool replied = false;
  controller().providePreview(platform::quicklook::QLFilePreviewRequest("/nowhere/doc.md"),
                              [&](const auto &reply, const std::optional<Error> &error) {
                                replied = true;
                                EXPECT_FALSE(reply);
                                EXPECT_TRUE(error);
                              });
  // The checks inside the callback count only if it runs, so a reply that never came would
  // otherwise go unnoticed.
  EXPECT_TRUE(replied);
}

TEST_F(PageLoadingTest, SecondRequestCancelsTheFirst) {
  prepare(false);
  std::vector<std::optional<Error>> second;
  // The first request is still waiting for its page here. It is answered at once with an error of
  // the cancelled domain, and the finish below then belongs to the second request alone.
  controller().preparePreviewOfFile(document("other.md", "other\n"),
                                    [&](const std::optional<Error> &error) { second.push_back(error); });
  ASSERT_EQ(completions.size(), 1u);
  ASSERT_TRUE(completions[0]);
  EXPECT_EQ(completions[0]->domain, platform::quicklook::kCancelledDomain);
  made_view().finish();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_FALSE(second[0]);
  EXPECT_EQ(completions.size(), 1u);
}

// The defaults describe a web link clicked on a current platform with a launcher bound, so a table
// row names only what differs. Fields up to workspace_opens are inputs, the last three are
// expected results. Designated initializers must follow declaration order, so moving a field can
// break the rows. The name becomes part of the test name and must be unique, with only letters,
// digits and underscores.
struct PolicyCase {
  std::string name;
  bool openInlineLink = false;
  NavigationType type = NavigationType::linkActivated;
  std::optional<std::string> url = "https://example.org/page";
  bool user_gesture = true;
  bool modern = true;
  bool launcher_bound = true;
  bool workspace_opens = true;
  PolicyDecision decision = PolicyDecision::cancel;
  bool launcher_called = false;
  bool workspace_called = false;
};

// ControllerTest already is a gtest fixture, so only the parameter interface is added.
class LinkPolicyTest : public ControllerTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(LinkPolicyTest, DecidesOnceAndSendsWebLinksOut) {
  const PolicyCase &c = GetParam();
  settings->useLegacyPreview = false;
  settings->openInlineLink = c.openInlineLink;
  environment.platform = c.modern ? platform::PlatformVersion::current() : platform::PlatformVersion::legacy();
  if (!c.launcher_bound) launcher = nullptr;
  workspace_answer = c.workspace_opens;
  loaded_controller();

  // An empty optional means that nobody was asked to decide. Otherwise the vector holds every
  // answer given, and its size of 1 proves a single decision.
  auto answers = made_view().decide(NavigationAction{c.type, c.url, c.user_gesture});
  ASSERT_TRUE(answers);
  ASSERT_EQ(answers->size(), 1u);
  EXPECT_EQ(answers->at(0), c.decision);
  // The address must arrive unchanged: for "other.md" the launcher has to receive exactly
  // "other.md". Comparing whole lists also catches a link opened twice or sent to the wrong
  // opener.
  const std::vector<std::string> sent = c.url ? std::vector<std::string>{*c.url} : std::vector<std::string>{};
  EXPECT_EQ(launcher ? launcher->opened : std::vector<std::string>{},
            c.launcher_called ? sent : std::vector<std::string>{});
  EXPECT_EQ(workspace_opened, c.workspace_called ? sent : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkPolicyTest,
    ::testing::Values(
        PolicyCase{.name = "web_link_goes_to_the_launcher", .launcher_called = true},
        PolicyCase{.name = "inline_links_follow_web_links", .openInlineLink = true, .decision = PolicyDecision::allow},
        PolicyCase{.name = "inline_links_follow_file_links", .openInlineLink = true, .url = "file:///tmp/a.md",
                   .decision = PolicyDecision::allow},
        // Nothing but a person's click takes the document away: a refresh,
        // a script or a form of the page is refused, also to a local file.
        PolicyCase{.name = "refresh_to_the_web", .type = NavigationType::other},
        PolicyCase{.name = "refresh_to_a_file", .type = NavigationType::other, .url = "file:///tmp/other.md"},
        PolicyCase{.name = "refresh_with_inline_links", .openInlineLink = true, .type = NavigationType::other},
        PolicyCase{.name = "reload", .type = NavigationType::reload},
        PolicyCase{.name = "form", .type = NavigationType::formSubmitted},
        PolicyCase{.name = "link_clicked_by_a_script", .user_gesture = false},
        PolicyCase{.name = "no_url", .url = std::nullopt, .decision = PolicyDecision::allow},
        PolicyCase{.name = "file_url", .url = "file:///tmp/other.md", .decision = PolicyDecision::allow},
        PolicyCase{.name = "no_scheme", .url = "other.md", .launcher_called = true},
        PolicyCase{.name = "file_like_scheme", .url = "files://host/x", .launcher_called = true},
        PolicyCase{.name = "no_launcher_cancels", .launcher_bound = false},
        PolicyCase{.name = "old_platform_opened", .modern = false, .workspace_called = true},
        PolicyCase{.name = "old_platform_not_opened", .modern = false, .workspace_opens = false,
                   .decision = PolicyDecision::allow, .workspace_called = true}),
    [](const ::testing::TestParamInfo<PolicyCase> &info) { return info.param.name; });

TEST_F(PageLoadingTest, RefreshReplacesThePageInPlaceAndShowsWhyItCannot) {
  const fs::path file = document("notes.md", "# First\n");
  settings->useLegacyPreview = false;
  loaded_controller().preparePreviewOfFile(file, recorder());
  made_view().finish();
  queue.run_all();

  std::vector<std::optional<Error>> refreshes;
  const auto record = [&](const std::optional<Error> &error) { refreshes.push_back(error); };
  document("notes.md", "# Second\n");
  controller().refresh_preview(record);
  ASSERT_EQ(made_view().loads.size(), 2u);
  EXPECT_THAT(made_view().loads[1].first, ::testing::HasSubstr("Second"));
  // The new page keeps the address of the first one.
  EXPECT_EQ(made_view().loads[1].second, made_view().loads[0].second);
  // Only the refresh counts as in place; the first load does not.
  EXPECT_EQ(made_view().in_place_loads, 1);
  EXPECT_FALSE(made_view().hidden) << "a refresh never blanks the window";

  // With the file gone the refresh cannot render. It must pass the error to its callback and also
  // load a page that contains the same text.
  fs::remove(file);
  controller().refresh_preview(record);
  // Both refreshes have answered although no finish was delivered after either, so their callbacks
  // do not wait for the page load.
  ASSERT_EQ(refreshes.size(), 2u);
  EXPECT_FALSE(refreshes[0]);
  ASSERT_TRUE(refreshes[1]);
  EXPECT_THAT(made_view().loads.back().first, ::testing::HasSubstr(refreshes[1]->localizedDescription));
  EXPECT_EQ(completions.size(), 1u) << "the first request completed once, before the refreshes";
}

TEST_F(PageLoadingTest, OnlyTheControllersOwnLoadIsAllowedWithoutAClick) {
  prepare(false);
  ASSERT_EQ(made_view().loads.size(), 1u);
  // Built to look just like the controller's own load: its address, type other and no user
  // gesture. Only the number of pages handed over can tell the two apart.
  const NavigationAction own_load{NavigationType::other, made_view().loads[0].second, false};
  // Each page handed over permits one such navigation, and this decision uses it up, so the
  // identical action below is refused.
  EXPECT_EQ(made_view().decide(own_load), std::vector<PolicyDecision>{PolicyDecision::allow});
  EXPECT_EQ(made_view().decide(own_load), std::vector<PolicyDecision>{PolicyDecision::cancel})
      << "a page that refreshes itself to its own address is not a load of the controller";
  // Two pages handed over before either was decided: both are let through.
  controller().refresh_preview(nullptr);
  // Two refreshes give two permits, used up one by one by the decisions below: allow, allow,
  // cancel. A plain yes-or-no flag would already refuse the second.
  controller().refresh_preview(nullptr);
  EXPECT_EQ(made_view().decide(own_load), std::vector<PolicyDecision>{PolicyDecision::allow});
  EXPECT_EQ(made_view().decide(own_load), std::vector<PolicyDecision>{PolicyDecision::allow});
  EXPECT_EQ(made_view().decide(own_load), std::vector<PolicyDecision>{PolicyDecision::cancel});
}

TEST_F(ControllerTest, LinksAfterTheViewDisappearedAreCancelledAndNotOpened) {
  settings->useLegacyPreview = false;
  // Once the view has disappeared, a click that would otherwise go to the launcher is still
  // answered, but nothing may be opened.
  loaded_controller().viewDidDisappear();
  auto answers = made_view().decide(NavigationAction{NavigationType::linkActivated, "https://example.org/"});
  ASSERT_TRUE(answers);
  EXPECT_EQ(*answers, std::vector<PolicyDecision>{PolicyDecision::cancel});
  EXPECT_TRUE(launcher->opened.empty());
  EXPECT_TRUE(workspace_opened.empty());
}

TEST_F(ControllerTest, LegacyViewDecidesNoNavigation) {
  settings->useLegacyPreview = true;
  settings->openInlineLink = false;
  loaded_controller();
  // False here means an empty optional: the legacy view has nobody to ask, which differs from a
  // decision to cancel.
  EXPECT_FALSE(made_view().decide(NavigationAction{NavigationType::linkActivated, "https://example.org/"}));
}

}  // namespace
}  // namespace sorvane::preview::test
