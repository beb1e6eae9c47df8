// Helpers for tests that run on the private session bus of test-session.conf
// (the test runner starts one per test case).
#pragma once

#include "platform/xpc/service_connection.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace sorvane::testing {

// Set by the runner that starts the private bus; without it the test might
// be on the user's own bus, which it must not change.
inline bool on_private_test_bus() {
  return std::getenv("SORVANE_PRIVATE_TEST_BUS") != nullptr && std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
}

#define SORVANE_REQUIRE_PRIVATE_TEST_BUS()                                                       \
  do {                                                                                           \
    if (!::sorvane::testing::on_private_test_bus()) GTEST_SKIP() << "needs the private test bus (run with ctest)"; \
  } while (false)

template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The bus daemon's own interface.
class BusDaemon {
 public:
  bool name_has_owner(const std::string &name) {
    auto reply = daemon_.call(kInterface, "NameHasOwner", g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"));
    gboolean owned = FALSE;
    if (reply) g_variant_get(reply.get(), "(b)", &owned);
    return owned != FALSE;
  }

  std::optional<guint32> process_of(const std::string &name) {
    auto reply = daemon_.call(kInterface, "GetConnectionUnixProcessID", g_variant_new("(s)", name.c_str()),
                              G_VARIANT_TYPE("(u)"));
    if (!reply) return std::nullopt;
    guint32 pid = 0;
    g_variant_get(reply.get(), "(u)", &pid);
    return pid;
  }

  // The environment of the services the bus starts from now on.
  void set_activation_environment(const std::map<std::string, std::string> &values) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{ss}"));
    for (const auto &[name, value] : values) g_variant_builder_add(&builder, "{ss}", name.c_str(), value.c_str());
    auto reply = daemon_.call(kInterface, "UpdateActivationEnvironment", g_variant_new("(a{ss})", &builder),
                              G_VARIANT_TYPE("()"));
    ASSERT_TRUE(reply) << "the bus did not take the activation environment";
  }

 private:
  static constexpr const char *kInterface = "org.freedesktop.DBus";
  platform::xpc::ServiceConnection daemon_{"org.freedesktop.DBus", "/org/freedesktop/DBus"};
};

}  // namespace sorvane::testing
