/*
 * Exercises log handles, the message formatter and the sinks behind them: which arguments come out
 * as <private>, how varargs are read, and when a message is turned into text at all. LogTest
 * collects records in a MemorySink, while LogEnvironmentTest steers output to standard error
 * through environment variables. The log keeps the settings it has read, so both fixtures call
 * reread_environment after changing variables; a change without that call has no effect yet.
 */
#include "platform/log/log.hpp"
#include "tests/support/scoped_environment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string_view>

namespace sorvane::platform::log {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A value inherited from the shell could reveal private arguments and break the expected
    // <private> texts.
    unsetenv("SORVANE_LOG_PRIVATE");
    reread_environment();
  }
  MemorySink sink;
};

TEST_F(LogTest, SamePairGivesSameHandle) {
  sorvane_log *a = sorvane_log_create("org.example", "One");
  EXPECT_EQ(a, sorvane_log_create("org.example", "One"));
  EXPECT_NE(a, sorvane_log_create("org.example", "Two"));
  EXPECT_STREQ(sorvane_log_category(a), "One");
  // The C++ wrapper must resolve to the very same C handle, so the check compares pointers and not
  // names.
  EXPECT_EQ(Handle("org.example", "One").native(), a);
}

// show_private goes straight to format_message, so these cases do not depend on the environment.
struct FormatCase {
  const char *format;
  std::vector<Argument> arguments;
  bool show_private;
  const char *expected;
};

TEST_F(LogTest, FormatsPlaceholdersWithPrivacy) {
  // Without an annotation, %s is hidden but %d is shown, as -7 is here. A placeholder with no
  // argument left becomes (missing), and an unclosed brace is copied as it stands. With .* the
  // precision comes from the argument before the text, so 3 cuts "abcdef" to "abc".
  const std::vector<FormatCase> cases = {
      {"Using theme `%{public}s`.", {std::string("acid")}, false, "Using theme `acid`."},
      {"Image %{private}@ not found!", {std::string("/home/a.png")}, false, "Image <private> not found!"},
      {"Image %{private}@ not found!", {std::string("/home/a.png")}, true, "Image /home/a.png not found!"},
      {"%{public}s (%{public}d)", {std::string("No such file"), std::int64_t{2}}, false, "No such file (2)"},
      {"plain %s and %d", {std::string("secret"), std::int64_t{-7}}, false, "plain <private> and -7"},
      {"100%% done, %{public}s", {std::string("ok")}, false, "100% done, ok"},
      {"%{public}s and %{public}s", {std::string("one")}, false, "one and (missing)"},
      {"broken %{public", {}, false, "broken %{public"},
      {"%{public}.*s", {std::int64_t{3}, std::string("abcdef")}, false, "abc"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(format_message(c.format, c.arguments, c.show_private), c.expected) << c.format;
  }
}

TEST_F(LogTest, DocumentTextIsNeverAFormat) {
  Handle("org.example", "Doc").error("%{public}s", "%s%n%d");
  ASSERT_EQ(sink.messages("Doc").size(), 1u);
  EXPECT_EQ(sink.messages("Doc")[0], "%s%n%d");
}

TEST_F(LogTest, CInterfaceReadsVarargsByConversion) {
  sorvane_log *log = sorvane_log_create("org.example", "C");
  // Varargs carry no types, so the conversion alone decides how wide a value is read: %zu takes a
  // size_t, %ld a long.
  sorvane_log_error(log, "Unable to open file %{private}s: %{public}s (%{public}d)! %{public}zu %{public}ld",
                    "/x.png", "No such file or directory", 2, static_cast<size_t>(5), 9L);
  sorvane_log_debug(log, "debug %{public}s", "kept");
  const auto records = sink.records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].message, "Unable to open file <private>: No such file or directory (2)! 5 9");
  EXPECT_EQ(records[0].level, Level::error);
  EXPECT_EQ(records[0].subsystem, "org.example");
  EXPECT_EQ(records[1].level, Level::debug);
}

TEST_F(LogTest, NullTextsAreSafe) {
  sorvane_log *log = sorvane_log_create("org.example", "Null");
  sorvane_log_error(log, "%{public}s", static_cast<const char *>(nullptr));
  // Three error calls but two expected records: a null format adds none, while a null argument is
  // written as (null).
  sorvane_log_error(log, nullptr);
  Handle(log).error("%{public}s", static_cast<const char *>(nullptr));
  EXPECT_EQ(sink.messages("Null"), (std::vector<std::string>{"(null)", "(null)"}));
}

// No memory sink: the journal and standard error are the only sinks, as in a
// running program. The log's variables are set per test and read again.
class LogEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char *name : {"SORVANE_LOG", "SORVANE_LOG_LEVEL", "SORVANE_LOG_PRIVATE"}) variables_->unset(name);
    reread_environment();
  }
  void TearDown() override {
    // Emptied here because the fixture's destructor runs after TearDown. The variables must be
    // back before the reread, or later tests would inherit this test's settings.
    variables_.reset();
    reread_environment();
  }
  void set(const char *name, const char *value) { variables_->set(name, value); }

 private:
  std::optional<testing::ScopedEnvironment> variables_{std::in_place};
};

// Counts how often the log turns it into text.
struct CountedText {
  // A pointer, so that any copy of the object adds to the same count.
  int *conversions;
  operator std::string_view() const {
    ++*conversions;
    return "counted";
  }
};

TEST_F(LogEnvironmentTest, DebugMessageThatNoSinkTakesIsNeverFormatted) {
  const Handle handle("org.example", "Quiet");
  int conversions = 0;
  handle.debug("%{public}s", CountedText{&conversions});
  EXPECT_EQ(conversions, 0);
  {
    // While this sink lives, the debug message has a taker and is converted exactly once.
    MemorySink sink;
    handle.debug("%{public}s", CountedText{&conversions});
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(sink.messages("Quiet"), std::vector<std::string>{"counted"});
  }
  set("SORVANE_LOG_LEVEL", "debug");
  set("SORVANE_LOG", "stderr");
  // The two variables set above reach the log only with this call.
  reread_environment();
  ::testing::internal::CaptureStderr();
  handle.debug("%{public}s", CountedText{&conversions});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "org.example [Quiet] debug: counted\n");
  EXPECT_EQ(conversions, 2);
}

TEST_F(LogEnvironmentTest, EnvironmentIsReadOnceUntilReadAgain) {
  const Handle handle("org.example", "Environment");
  ::testing::internal::CaptureStderr();
  handle.error("%{public}s %{private}s", "first", "hidden");
  set("SORVANE_LOG", "stderr");
  set("SORVANE_LOG_PRIVATE", "1");
  // Set but not yet read: this message must stay off standard error, which is why one line is
  // expected for three calls.
  handle.error("%{public}s %{private}s", "unread", "hidden");
  reread_environment();
  handle.error("%{public}s %{private}s", "read again", "shown");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "org.example [Environment] error: read again shown\n");
}

}  // namespace
}  // namespace sorvane::platform::log
