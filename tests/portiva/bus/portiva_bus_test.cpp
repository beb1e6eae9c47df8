// portiva started by the bus and reached through the client proxy, opening
// URLs through GIO's real handler lookup in a throw-away user folder.
#include "portiva/portiva_protocol.hpp"
#include "tests/platform/xpc/bus_test_support.hpp"
#include "tests/support/recording_browser.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sorvane::testing {
namespace {

using portiva::kPortivaServiceName;
using portiva::PortivaProxy;

// No handler is expected for this scheme, so the service answers false although the call itself
// succeeds.
constexpr const char *kUnhandledURL = "x-sorvane-unhandled:thing";

class PortivaBus : public ::testing::Test {
 protected:
  void SetUp() override {
    SORVANE_REQUIRE_PRIVATE_TEST_BUS();
    // A real file, so that the refused file URL and bare path have something they could have
    // opened.
    secret_ = browser_.folder().write("secret.txt", "not for the web\n");
    // A minute of idle time keeps the service from quitting in the middle of a test.
    start_services_with("60000");
  }

  // Affects only a service the bus starts afterwards, not one already running, so tests that want
  // another idle time call this before their first open. It starts from the recording browser's
  // environment, so that the service finds that handler.
  void start_services_with(const std::string &idle_milliseconds) {
    auto environment = browser_.environment();
    environment["SORVANE_PORTIVA_IDLE_MILLISECONDS"] = idle_milliseconds;
    bus_.set_activation_environment(environment);
  }

  // The proxy keeps a reference to errors, so the vector must outlive it.
  static PortivaProxy proxy_noting_errors(std::vector<std::string> &errors) {
    return PortivaProxy([&errors](const std::string &error) { errors.push_back(error); });
  }

  RecordingBrowser browser_;
  BusDaemon bus_;
  std::filesystem::path secret_;
};

TEST_F(PortivaBus, StartsOnTheFirstCallAndOpensAWebAddressWithTheUsersHandler) {
  // Makes sure that the open below is what starts the service.
  ASSERT_FALSE(bus_.name_has_owner(kPortivaServiceName));
  std::vector<std::string> errors;
  PortivaProxy proxy = proxy_noting_errors(errors);
  // Characters a shell would act on reach the handler as they are.
  const std::string url = "https://example.org/a;b$(touch%20x)'c&d=1#top";
  EXPECT_TRUE(proxy.open(url));
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(browser_.recorded_when_it_holds(1), std::vector<std::string>{url});
}

TEST_F(PortivaBus, ASchemeWithoutHandlerAnswersFalse) {
  std::vector<std::string> errors;
  PortivaProxy proxy = proxy_noting_errors(errors);
  EXPECT_FALSE(proxy.open(kUnhandledURL));
  // open also returns false when the call fails; only the empty error list tells an answer from a
  // failure.
  EXPECT_TRUE(errors.empty()) << "the service answered, it did not fail";
}

TEST_F(PortivaBus, RefusedURLsAnswerFalseAndOpenNothing) {
  PortivaProxy proxy;
  // Covers an upper-case scheme, a path without a scheme, a line break and an overlong address: 20
  // characters plus 65536 make 65556.
  const std::vector<std::string> refused = {
      "file://" + secret_.string(),
      secret_.string(),
      "javascript:alert(document.cookie)",
      "DATA:text/html,%3Cscript%3Ealert(1)%3C/script%3E",
      "vbscript:msgbox",
      "about:blank",
      "blob:https://example.org/0b6f4c1e",
      "https://example.org/\nx",
      "https://example.org/" + std::string(64 * 1024, 'a'),
  };
  // Cut to 80 characters so that the overlong address does not flood a failure message.
  for (const auto &url : refused) EXPECT_FALSE(proxy.open(url)) << url.substr(0, 80);
  // Anything opened before this last URL would be recorded before it.
  const std::string last = "https://example.org/last";
  EXPECT_TRUE(proxy.open(last));
  EXPECT_EQ(browser_.recorded_when_it_holds(1), std::vector<std::string>{last});
}

TEST_F(PortivaBus, AddressesAsAWebViewPassesThemOnReachTheHandlerUnchanged) {
  PortivaProxy proxy;
  // A bare percent sign and unescaped spaces must be neither refused nor escaped on the way.
  std::vector<std::string> urls = {"https://example.org/100%", "https://example.org/a b?q=50% off"};
  for (const auto &url : urls) EXPECT_TRUE(proxy.open(url)) << url;
  auto recorded = browser_.recorded_when_it_holds(urls.size());
  // The handlers may record in another order than the calls were made, so both lists are sorted.
  std::sort(recorded.begin(), recorded.end());
  std::sort(urls.begin(), urls.end());
  EXPECT_EQ(recorded, urls);
}

TEST_F(PortivaBus, ServesTwoCallsOnEachOfTwoConnectionsFromOneProcess) {
  PortivaProxy first, second;
  EXPECT_TRUE(first.open("https://example.org/1"));
  EXPECT_TRUE(second.open("https://example.org/2"));
  EXPECT_TRUE(first.open("https://example.org/3"));
  EXPECT_FALSE(second.open(kUnhandledURL));
  EXPECT_TRUE(second.open("https://example.org/4"));
  // Five calls, four records: the unhandled address opens nothing.
  auto urls = browser_.recorded_when_it_holds(4);
  std::sort(urls.begin(), urls.end());
  EXPECT_EQ(urls, (std::vector<std::string>{"https://example.org/1", "https://example.org/2",
                                            "https://example.org/3", "https://example.org/4"}));
}

TEST_F(PortivaBus, QuitsWhenIdleAndTheNextCallStartsItAgain) {
  // Replaces the minute set in SetUp, in time because no call has started the service yet.
  start_services_with("300");
  PortivaProxy proxy;
  ASSERT_TRUE(proxy.open("https://example.org/before"));
  EXPECT_TRUE(eventually([&] { return !bus_.name_has_owner(kPortivaServiceName); }))
      << "the service is still running after its idle time";
  // The same proxy is used again, so it must cope with the service having left the bus in between.
  EXPECT_TRUE(proxy.open("https://example.org/after"));
  EXPECT_EQ(browser_.recorded_when_it_holds(2),
            (std::vector<std::string>{"https://example.org/before", "https://example.org/after"}));
}

TEST_F(PortivaBus, StaysWhileCallsComeSoonerThanItsIdleTime) {
  start_services_with("1500");
  PortivaProxy proxy;
  ASSERT_TRUE(proxy.open("https://example.org/0"));
  const auto pid = bus_.process_of(kPortivaServiceName);
  ASSERT_TRUE(pid);
  // Four pauses of 500 ms add up to 2000 ms, beyond the idle time of 1500 ms, so the process
  // survives only if calls restart the countdown. Calls that open nothing count as use too.
  for (int i = 1; i <= 4; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(proxy.open(kUnhandledURL));
  }
  EXPECT_EQ(bus_.process_of(kPortivaServiceName), pid) << "the service restarted although it was in use";
}

}  // namespace
}  // namespace sorvane::testing
