/*
 * Drives Settings through a real settings file in a temporary user's folders and watches what
 * reloads and resets do to its options. Notifications arrive while this thread's main context
 * runs, so a test changes the file and then pumps that context until the expected value appears or
 * a limit passes. To show that something happens only once or not at all, it pumps on for
 * kQuietTime and looks again. The monitoring tests share a fixture that writes the file before it
 * makes the object; the reset tests set up their own user and object.
 */
#include "platform/notification/notification_center.hpp"
#include "rendering/settings.hpp"
#include "tests/rendering/settings_test_access.hpp"

#include <chrono>
#include <fstream>
#include <functional>
#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace sorvane::rendering {
namespace {

namespace fs = std::filesystem;
using platform::DistributedNotificationCenter;
using testing::TemporaryUser;
using namespace std::chrono_literals;

// Runs this thread's main context until `done` holds or the time is up.
bool pump_until(const std::function<bool()> &done, std::chrono::milliseconds limit = 5000ms) {
  // The steady clock keeps the limit right even if the system time is changed during a test.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    // The iteration does not block, since a blocking one could wait past the deadline with no
    // event due. The short sleep comes only when nothing was dispatched, so waiting events are
    // handled without delay.
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(5ms);
  }
  // The last iteration or sleep may have made the condition true just as the time ran out, so it
  // is asked once more.
  return done();
}

void pump_for(std::chrono::milliseconds time) {
  pump_until([] { return false; }, time);
}

// Long enough for a second, unwanted notification to have arrived.
constexpr auto kQuietTime = 3 * std::chrono::milliseconds(DistributedNotificationCenter::kCoalescingMilliseconds) + 300ms;

void replace_by_rename(const fs::path &file, const std::string &json) {
  // The temporary file stands in the same folder, so the rename stays within one file system and
  // swaps the file in a single step. The stream in the next statement is closed at its end, before
  // the rename.
  const fs::path temporary = file.parent_path() / ".settings.tmp";
  std::ofstream(temporary, std::ios::binary | std::ios::trunc) << json;
  fs::rename(temporary, file);
}

std::string contents_of(const fs::path &file) {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream in(file, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

class SettingsMonitoring : public ::testing::Test {
 protected:
  void SetUp() override {
    user_.write_settings("{}");
    settings_ = SettingsTestAccess::make(false);
    // Let the monitor settle so that writing the fixture above is not heard.
    pump_for(50ms);
  }

  // Declared before the settings, so it is destroyed after them and the temporary folders outlive
  // the object that watches them.
  TemporaryUser user_;
  std::unique_ptr<Settings> settings_;
};

TEST_F(SettingsMonitoring, EachWayOfChangingTheFileReloadsOnce) {
  const struct {
    const char *name;
    std::function<void(const TemporaryUser &, const std::string &)> change;
  } ways[] = {
      {"rename over it", [](const TemporaryUser &u, const std::string &json) { replace_by_rename(u.settings_file(), json); }},
      {"write in place", [](const TemporaryUser &u, const std::string &json) { u.write_settings(json); }},
  };
  settings_->startMonitorChange();
  for (const auto &way : ways) {
    SCOPED_TRACE(way.name);
    // Both ways store 8, so the wait below proves a reload only if the option holds another value
    // first.
    settings_->syntaxTabsOption = 4;
    way.change(user_, R"({"syntax_tabs": 8})");
    ASSERT_TRUE(pump_until([&] { return settings_->syntaxTabsOption == 8; }));
    // A second reload would bring the stored 8 back.
    settings_->syntaxTabsOption = 99;
    pump_for(kQuietTime);
    EXPECT_EQ(settings_->syntaxTabsOption, 99);
  }
  settings_->stopMonitorChange();
}

TEST_F(SettingsMonitoring, ReloadObserversHearOnceTheNewValuesAreIn) {
  settings_->startMonitorChange();
  std::vector<std::int64_t> seen;
  // The address of seen is the key under which the observer is removed later. The callback records
  // the option's value, so being called before the new values are in would record the old 4.
  settings_->add_reload_observer(&seen, [&] { seen.push_back(settings_->syntaxTabsOption); });
  user_.write_settings(R"({"syntax_tabs": 8})");
  ASSERT_TRUE(pump_until([&] { return !seen.empty(); }));
  pump_for(kQuietTime);
  EXPECT_EQ(seen, std::vector<std::int64_t>{8});

  settings_->remove_reload_observer(&seen);
  user_.write_settings(R"({"syntax_tabs": 2})");
  ASSERT_TRUE(pump_until([&] { return settings_->syntaxTabsOption == 2; }));
  // The reload to 2 did happen, so an unchanged count shows that the removed observer was left out
  // of it.
  EXPECT_EQ(seen.size(), 1u);
  settings_->stopMonitorChange();
}

TEST_F(SettingsMonitoring, RemovingTheFileIsHeard) {
  settings_->startMonitorChange();
  // The 5 is set in memory only; the reload after the removal finds no stored width and empties
  // the option.
  settings_->qlWindowWidth = 5;
  fs::remove(user_.settings_file());
  EXPECT_TRUE(pump_until([&] { return !settings_->qlWindowWidth.has_value(); }));
  settings_->stopMonitorChange();
}

TEST_F(SettingsMonitoring, StopEndsEveryRegistrationAndNoHandlerRunsAfterIt) {
  auto &center = DistributedNotificationCenter::defaultCenter();
  settings_->stopMonitorChange();  // never started: nothing happens
  EXPECT_EQ(center.registration_count(settings_.get()), 0u);
  settings_->startMonitorChange();
  settings_->startMonitorChange();
  // Each start adds a registration of its own, and the single stop below must take away both.
  EXPECT_EQ(center.registration_count(settings_.get()), 2u);
  settings_->stopMonitorChange();
  EXPECT_EQ(center.registration_count(settings_.get()), 0u);

  user_.write_settings(R"({"syntax_tabs": 8})");
  pump_for(kQuietTime);
  EXPECT_EQ(settings_->syntaxTabsOption, 4);
}

TEST_F(SettingsMonitoring, DestroyingAMonitoringObjectEndsItsRegistrations) {
  auto &center = DistributedNotificationCenter::defaultCenter();
  // Kept only as the key for the count; it is not followed once the object is gone.
  const Settings *address = settings_.get();
  settings_->startMonitorChange();
  settings_.reset();
  EXPECT_EQ(center.registration_count(address), 0u);
  user_.write_settings(R"({"syntax_tabs": 8})");
  pump_for(kQuietTime);  // would crash on a dangling handler
}

TEST_F(SettingsMonitoring, ReloadRunsOnTheMonitoringThreadOnly) {
  settings_->startMonitorChange();
  user_.write_settings(R"({"syntax_tabs": 8})");
  // Nobody runs the main loop: nothing may change behind the caller's back.
  std::this_thread::sleep_for(kQuietTime);
  EXPECT_EQ(settings_->syntaxTabsOption, 4);
  // The change was held back, not lost: running the main context now delivers it.
  EXPECT_TRUE(pump_until([&] { return settings_->syntaxTabsOption == 8; }));
  settings_->stopMonitorChange();
}

TEST(SettingsReset, EmptiesTheFileReturnsToDefaultsAndAnnouncesOnce) {
  TemporaryUser user;
  user.write_settings(R"({"syntax_tabs": 8, "debug": true, "customCSS": "/a.css", "ql-window-width": 800,
                         "ql-window-height": 600, "another-program": "keeps nothing"})");
  auto settings = SettingsTestAccess::make(false);
  settings->useLegacyPreview = true;
  ASSERT_EQ(settings->syntaxTabsOption, 8);

  int announcements = 0;
  auto &center = DistributedNotificationCenter::defaultCenter();
  center.addObserver(&announcements, SorvaneSettingsUpdated, [&] { ++announcements; });
  pump_for(50ms);

  ASSERT_TRUE(settings->resetToFactory());
  // The whole file is replaced by an empty object, so keys that belong to no option go too.
  EXPECT_EQ(nlohmann::json::parse(contents_of(user.settings_file())), nlohmann::json::object());
  EXPECT_EQ(settings->syntaxTabsOption, 4);
  EXPECT_FALSE(settings->debug);
  EXPECT_FALSE(settings->customCSS.has_value());
  EXPECT_FALSE(settings->qlWindowWidth.has_value());
  EXPECT_FALSE(settings->qlWindowHeight.has_value());
  EXPECT_TRUE(settings->useLegacyPreview) << "not an option that a reset touches";

  EXPECT_TRUE(pump_until([&] { return announcements > 0; }));
  pump_for(kQuietTime);
  EXPECT_EQ(announcements, 1);
  // The callback refers to a local variable and must be gone before that variable is.
  center.removeObserver(&announcements);
}

TEST(SettingsReset, ReturnsEveryStoredOptionToItsDefault) {
  TemporaryUser user;
  // Every key of the file moves its option off the default (as the loading
  // test shows), so each option has its own way back.
  user.write_settings(contents_of(fs::path(SORVANE_TEST_FIXTURES) / "settings" / "every_kind.json"));
  auto settings = SettingsTestAccess::make(false);
  settings->useLegacyPreview = true;
  // Makes sure the fixture really moved something off the defaults; otherwise the comparison after
  // the reset would prove nothing.
  ASSERT_FALSE(static_cast<const SettingsOptions &>(*settings) == SettingsOptions{});

  ASSERT_TRUE(settings->resetToFactory());
  SettingsOptions expected;
  expected.useLegacyPreview = true;
  EXPECT_TRUE(static_cast<const SettingsOptions &>(*settings) == expected);
}

TEST(SettingsReset, FailedWriteReturnsFalseAndChangesNothing) {
  TemporaryUser user;
  user.write_settings(R"({"syntax_tabs": 8})");
  auto settings = SettingsTestAccess::make(false);
  int announcements = 0;
  auto &center = DistributedNotificationCenter::defaultCenter();
  center.addObserver(&announcements, SorvaneSettingsUpdated, [&] { ++announcements; });
  // A config folder below a regular file cannot be made, even by root.
  const fs::path blocker = user.folder().write("blocker", "");
  // Changed only after the object has loaded its 8, so the load succeeds and the failure falls on
  // the reset's write.
  user.set("XDG_CONFIG_HOME", (blocker / "config").string());

  EXPECT_FALSE(settings->resetToFactory());
  EXPECT_EQ(settings->syntaxTabsOption, 8);
  pump_for(kQuietTime);
  EXPECT_EQ(announcements, 0);
  center.removeObserver(&announcements);
}

}  // namespace
}  // namespace sorvane::rendering
