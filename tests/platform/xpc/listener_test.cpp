// The listener and the client connection talking over a private bus, with a
// test interface served from a thread of the test process.
#include "platform/xpc/listener.hpp"
#include "platform/xpc/service_connection.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/platform/xpc/bus_test_support.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace sorvane::platform::xpc {
namespace {

using namespace std::chrono_literals;
using testing::BusDaemon;
using testing::eventually;

constexpr const char *kName = "org.sorvane.sorvane.ListenerTest";
constexpr const char *kPath = "/org/sorvane/sorvane/listenertest";
// Must equal the interface name in the XML of test_interface, since the Interface is built from
// both.
constexpr const char *kInterfaceName = "org.sorvane.sorvane.ListenerTest";

// Exported once per accepted connection. The serial tells a client which object answers it, and
// alive shows when an object has been released; it is atomic because the listener's thread changes
// it while the test reads it.
struct TestObject : ExportedObject {
  explicit TestObject(int serial_) : serial(serial_) { ++alive; }
  ~TestObject() override { --alive; }
  int serial;
  static inline std::atomic<int> alive{0};
};

// Echo(s)->(s); Serial()->(i) names the connection's object; Ignore()->(s)
// is never answered; Twice(s)->(s) answers twice; Slow()->(s) answers late.
Interface test_interface() {
  constexpr const char *xml =
      "<node><interface name='org.sorvane.sorvane.ListenerTest'>"
      "<method name='Echo'><arg type='s' direction='in'/><arg type='s' direction='out'/></method>"
      "<method name='Serial'><arg type='i' direction='out'/></method>"
      "<method name='Ignore'><arg type='s' direction='out'/></method>"
      "<method name='Twice'><arg type='s' direction='in'/><arg type='s' direction='out'/></method>"
      "<method name='Slow'><arg type='s' direction='out'/></method>"
      "</interface></node>";
  // Ignore has no branch here, so its Reply is dropped unused; the client is expected to get an
  // error for that at once, not a timeout.
  return Interface(xml, kInterfaceName, [](ExportedObject &object, const std::string &method, GVariant *parameters,
                                           Reply reply) {
    if (method == "Echo" || method == "Twice") {
      // Borrowed from parameters by the "&s" format, so it is not freed here.
      const gchar *text = nullptr;
      g_variant_get(parameters, "(&s)", &text);
      reply.return_value(g_variant_new("(s)", text));
      if (method == "Twice") reply.return_value(g_variant_new("(s)", "second"));
    } else if (method == "Serial") {
      // The cast holds because TestDelegate exports nothing but TestObject.
      reply.return_value(g_variant_new("(i)", static_cast<TestObject &>(object).serial));
    } else if (method == "Slow") {
      // Longer than both the 200 ms call timeout and the 1200 ms bound in
      // ACallGivesUpAfterItsTimeout. It blocks the listener's thread meanwhile.
      std::this_thread::sleep_for(1500ms);
      reply.return_value(g_variant_new("(s)", "late"));
    }
  });
}

class TestDelegate : public ListenerDelegate {
 public:
  // Runs on the listener's thread, hence the atomics and the mutex. Refused connections count in
  // asked but use up no serial, so the first accepted client gets 1.
  bool shouldAcceptNewConnection(Listener &, Connection &newConnection) override {
    ++asked;
    {
      std::lock_guard lock(mutex);
      users.push_back(newConnection.effectiveUserIdentifier());
    }
    if (!accept) return false;
    // Interface and object are set before resume, so that the connection has something to serve
    // once it starts.
    newConnection.setExportedInterface(test_interface());
    newConnection.setExportedObject(std::make_shared<TestObject>(++serials));
    newConnection.resume();
    return true;
  }
  std::atomic<bool> accept{true};
  std::atomic<int> asked{0};
  std::atomic<int> serials{0};
  std::mutex mutex;
  std::vector<std::optional<uid_t>> users;
};

// A listener serving from a thread of its own, as a service's main thread.
class ListenerThread {
 public:
  explicit ListenerThread(ListenerDelegate &delegate, std::chrono::milliseconds idle = 0ms)
      : thread_([this, &delegate, idle] { run(delegate, idle); }) {}
  ~ListenerThread() {
    {
      // run clears listener_ under this lock before the listener is destroyed, so invalidate
      // cannot reach a dead object. If resume has already returned, the pointer is null and only
      // the join is left.
      std::lock_guard lock(mutex_);
      if (listener_ != nullptr) listener_->invalidate();
    }
    thread_.join();
  }
  bool finished() const { return finished_; }
  bool served() const { return served_; }

 private:
  void run(ListenerDelegate &delegate, std::chrono::milliseconds idle) {
    GMainContext *context = g_main_context_new();
    // Made the thread's default before the Listener exists, so that its work belongs to this
    // thread and not to the global default context.
    g_main_context_push_thread_default(context);
    {
      Listener listener(kName, kPath);
      listener.setDelegate(&delegate);
      listener.set_idle_timeout(idle);
      {
        std::lock_guard lock(mutex_);
        listener_ = &listener;
      }
      // Blocks for as long as it serves, so the mutex must not be held here; otherwise the
      // destructor could never get to invalidate.
      served_ = listener.resume();
      std::lock_guard lock(mutex_);
      listener_ = nullptr;
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    // Set last: a test that sees finished() can rely on served() being final and on the listener
    // being gone.
    finished_ = true;
  }

  std::mutex mutex_;
  Listener *listener_ = nullptr;
  std::atomic<bool> finished_{false};
  std::atomic<bool> served_{false};
  // Declared last, so that the mutex, the pointer and the flags are initialized before run uses
  // them.
  std::thread thread_;
};

class Client {
 public:
  Client() {
    // The handler captures this, so a Client has to stay where it was built.
    connection.set_error_handler([this](const std::string &error) { errors.push_back(error); });
  }
  std::optional<std::string> text(const char *method, GVariant *arguments = nullptr) {
    auto reply = connection.call(kInterfaceName, method, arguments, G_VARIANT_TYPE("(s)"));
    if (!reply) return std::nullopt;
    const gchar *value = nullptr;
    g_variant_get(reply.get(), "(&s)", &value);
    // value points into the reply, so the text is copied before the reply is released.
    return std::string(value);
  }
  std::optional<std::string> echo(const std::string &text) {
    return this->text("Echo", g_variant_new("(s)", text.c_str()));
  }
  int serial() {
    auto reply = connection.call(kInterfaceName, "Serial", nullptr, G_VARIANT_TYPE("(i)"));
    // Stays -1 when the call fails; real serials start at 1.
    gint32 value = -1;
    if (reply) g_variant_get(reply.get(), "(i)", &value);
    return value;
  }
  ServiceConnection connection{kName, kPath};
  std::vector<std::string> errors;
};

class ListenerTest : public ::testing::Test {
 protected:
  // The skip ends SetUp, and the test body is then not run, but the members have been constructed
  // by this time.
  void SetUp() override { SORVANE_REQUIRE_PRIVATE_TEST_BUS(); }
  // The listener's thread takes the name some time after it starts, so tests wait for that before
  // their first call.
  bool serving() {
    return eventually([this] { return bus.name_has_owner(kName); });
  }
  BusDaemon bus;
  TestDelegate delegate;
};

TEST_F(ListenerTest, EachClientConnectionIsAcceptedOnceAndGetsItsOwnObject) {
  ListenerThread listener(delegate);
  ASSERT_TRUE(serving());
  Client first, second;
  // Format specifiers, markup and a non-ASCII character have to survive the round trip unchanged.
  const std::string hostile = "%{public}s %n %s \xe2\x9c\x93 <x>";
  EXPECT_EQ(first.echo(hostile), hostile);
  EXPECT_EQ(first.serial(), 1);
  EXPECT_EQ(second.serial(), 2);
  // Asked again after second was served, to show that the object stays with its connection: four
  // calls, but two questions to the delegate.
  EXPECT_EQ(first.serial(), 1);
  EXPECT_EQ(delegate.asked, 2);
  std::lock_guard lock(delegate.mutex);
  EXPECT_EQ(delegate.users, (std::vector<std::optional<uid_t>>{::geteuid(), ::geteuid()}));
}

TEST_F(ListenerTest, TheObjectOfAClientThatLeavesIsReleased) {
  ListenerThread listener(delegate);
  ASSERT_TRUE(serving());
  Client staying, leaving;
  ASSERT_EQ(staying.serial(), 1);
  ASSERT_EQ(leaving.serial(), 2);
  EXPECT_EQ(TestObject::alive, 2);
  leaving.connection.invalidate();
  // The release happens on the listener's thread, some time after the client has gone, so it is
  // awaited.
  EXPECT_TRUE(eventually([] { return TestObject::alive == 1; }));
  EXPECT_EQ(staying.serial(), 1);
  // A new connection after the old one is a new client.
  EXPECT_EQ(leaving.serial(), 3);
}

TEST_F(ListenerTest, ARefusedConnectionIsServedNothingAndAskedAboutOnce) {
  delegate.accept = false;
  ListenerThread listener(delegate);
  ASSERT_TRUE(serving());
  Client client;
  EXPECT_EQ(client.echo("a"), std::nullopt);
  EXPECT_EQ(client.echo("b"), std::nullopt);
  // The refusal holds for the whole connection: two failed calls, one question.
  EXPECT_EQ(delegate.asked, 1);
  EXPECT_EQ(client.errors.size(), 2u);
}

TEST_F(ListenerTest, EveryCallIsAnsweredExactlyOnce) {
  ListenerThread listener(delegate);
  ASSERT_TRUE(serving());
  Client client;
  // Far above the 5 s bound below, so an error within that bound cannot be the timeout.
  client.connection.set_call_timeout(20s);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.text("Ignore"), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "an unanswered call waited for its timeout";
  ASSERT_EQ(client.errors.size(), 1u);
  EXPECT_NE(client.errors[0].find("did not answer"), std::string::npos) << client.errors[0];
  EXPECT_EQ(client.text("Twice", g_variant_new("(s)", "first")), "first");
  // The surplus answer from Twice must not be taken for the reply to this call.
  EXPECT_EQ(client.echo("still served"), "still served");
}

TEST_F(ListenerTest, ACallGivesUpAfterItsTimeout) {
  ListenerThread listener(delegate);
  ASSERT_TRUE(serving());
  Client client;
  client.connection.set_call_timeout(200ms);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.text("Slow"), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1200ms);
  EXPECT_EQ(client.errors.size(), 1u);
}

TEST_F(ListenerTest, AnIdleListenerGivesUpItsNameAndReturns) {
  ListenerThread listener(delegate, 300ms);
  ASSERT_TRUE(serving());
  Client client;
  EXPECT_EQ(client.echo("x"), "x");
  EXPECT_TRUE(eventually([&] { return listener.finished(); }));
  EXPECT_TRUE(listener.served());
  // finished() turns true only after the listener is destroyed, so the name needs no further
  // waiting.
  EXPECT_FALSE(bus.name_has_owner(kName));
}

TEST_F(ListenerTest, ASecondListenerForATakenNameDoesNotServe) {
  ListenerThread first(delegate);
  ASSERT_TRUE(serving());
  ListenerThread second(delegate);
  // The second thread ends by itself, because resume returns when the name is already taken.
  EXPECT_TRUE(eventually([&] { return second.finished(); }));
  EXPECT_FALSE(second.served());
  Client client;
  EXPECT_EQ(client.echo("x"), "x");
}

TEST_F(ListenerTest, FailuresReachTheClientsErrorHandler) {
  Client absent;
  ServiceConnection nobody("org.sorvane.sorvane.Nobody", "/org/sorvane/sorvane/nobody");
  std::vector<std::string> errors;
  nobody.set_error_handler([&errors](const std::string &error) { errors.push_back(error); });
  EXPECT_FALSE(nobody.call(kInterfaceName, "Echo", g_variant_new("(s)", "x"), G_VARIANT_TYPE("(s)")));
  EXPECT_EQ(errors.size(), 1u);

  // Declared before the listener, so the address is put back only after the listener's thread has
  // been joined.
  testing::ScopedEnvironment environment;
  environment.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/sorvane-bus");
  EXPECT_EQ(absent.echo("x"), std::nullopt);
  EXPECT_EQ(absent.errors.size(), 1u);
  ListenerThread listener(delegate);
  EXPECT_TRUE(eventually([&] { return listener.finished(); }));
  EXPECT_FALSE(listener.served());
}

}  // namespace
}  // namespace sorvane::platform::xpc
