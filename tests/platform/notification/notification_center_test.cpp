/*
 * Checks that a write to a settings file reaches observers as a notification, delivered through a
 * GLib main context. Each test registers a handler, writes JSON to the carrier file and then
 * iterates a context for a while, because handlers run only from there. The fixture switches to a
 * temporary user environment before it resolves the file's path.
 */
#include "platform/defaults/user_defaults.hpp"
#include "platform/notification/notification_center.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temporary_folder.hpp"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <thread>

namespace sorvane::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The part before "-settings-changed" names the domain, so this is carried by the file of
// org.example.app.
constexpr const char *kName = "org.example.app-settings-changed";

// Iterates without blocking, so the deadline holds even if no event comes. A null context means
// the default one.
void pump_for(GMainContext *context, std::chrono::milliseconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < deadline)
    if (!g_main_context_iteration(context, FALSE)) std::this_thread::sleep_for(5ms);
}

class NotificationCenter : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = *DistributedNotificationCenter::carrier_file(kName);
    fs::create_directories(file_.parent_path());
  }
  // The temporary stream closes at the end of the statement, so the text is written out before
  // this returns. It creates no folders, hence the one made in SetUp.
  void write(const std::string &text) const { std::ofstream(file_, std::ios::trunc) << text; }

  // Declared before environment_, which is built from it and must be destroyed first.
  testing::TemporaryFolder folder_;
  testing::ScopedEnvironment environment_{folder_.user_environment()};
  fs::path file_;
};

TEST_F(NotificationCenter, NameIsCarriedByTheDomainFile) {
  EXPECT_EQ(file_, UserDefaults::persistent_domain_path("org.example.app"));
  EXPECT_FALSE(DistributedNotificationCenter::carrier_file("org.example.other-event").has_value());
}

TEST_F(NotificationCenter, BurstOfWritesIsOneNotification) {
  DistributedNotificationCenter center;
  int heard = 0;
  center.addObserver(&heard, kName, [&] { ++heard; });
  pump_for(nullptr, 50ms);
  for (int i = 0; i < 5; ++i) write("{\"n\": " + std::to_string(i) + "}");
  // Long enough for a surplus second notification to show up in the count.
  pump_for(nullptr, 1000ms);
  EXPECT_EQ(heard, 1);
  center.removeObserver(&heard);
}

TEST_F(NotificationCenter, HandlerRunsOnTheThreadThatRegistered) {
  DistributedNotificationCenter center;
  std::atomic<bool> registered = false, heard = false;
  // Not atomic: it is written before heard is set and read only after the join.
  std::thread::id handler_thread;
  std::thread observer([&] {
    GMainContext *context = g_main_context_new();
    // Pushed before addObserver, so that this context is the thread's default when the handler is
    // registered.
    g_main_context_push_thread_default(context);
    center.addObserver(&heard, kName, [&] {
      handler_thread = std::this_thread::get_id();
      heard = true;
    });
    registered = true;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!heard && std::chrono::steady_clock::now() < deadline) pump_for(context, 20ms);
    center.removeObserver(&heard);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  });
  while (!registered) std::this_thread::sleep_for(5ms);
  std::this_thread::sleep_for(50ms);
  write("{}");
  pump_for(nullptr, 300ms);  // the default context must not deliver it
  // Taken before the join, after which get_id would return an empty id.
  const std::thread::id observer_thread = observer.get_id();
  observer.join();
  EXPECT_TRUE(heard);
  EXPECT_EQ(handler_thread, observer_thread);
}

TEST_F(NotificationCenter, HandlerMayEndItsOwnRegistration) {
  DistributedNotificationCenter center;
  int heard = 0;
  center.addObserver(&heard, kName, [&] {
    ++heard;
    // The handler removes itself while it is being called; the second write must then leave heard
    // at 1.
    center.removeObserver(&heard);
  });
  pump_for(nullptr, 50ms);
  write("{}");
  pump_for(nullptr, 500ms);
  write("{\"again\": true}");
  pump_for(nullptr, 500ms);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(center.registration_count(&heard), 0u);
}

}  // namespace
}  // namespace sorvane::platform
