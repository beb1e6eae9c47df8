/*
 * Checks that idle_timeout takes a whole number of milliseconds from its environment variable and
 * falls back to one minute when the variable is unset or unusable.
 */
#include "portiva/idle_timeout.hpp"

#include "tests/support/scoped_environment.hpp"

#include <gtest/gtest.h>

namespace sorvane::portiva {
namespace {

TEST(IdleTimeout, AMinuteUnlessTheVariableHoldsASaneWholeNumber) {
  using std::chrono::milliseconds;
  {
    testing::ScopedEnvironment environment;
    environment.unset(kIdleTimeoutVariable);
    EXPECT_EQ(idle_timeout(), milliseconds(60000));
  }
  // 3600000 is accepted and 3600001 is not, so one hour is the upper limit. The twenty-digit
  // number exceeds 64 bits and must fall back, not wrap.
  const std::pair<const char *, milliseconds> cases[] = {
      {"250", milliseconds(250)},       {"3600000", milliseconds(3600000)}, {"0", kDefaultIdleTimeout},
      {"-5", kDefaultIdleTimeout},      {"3600001", kDefaultIdleTimeout},   {"12s", kDefaultIdleTimeout},
      {"", kDefaultIdleTimeout},        {"99999999999999999999", kDefaultIdleTimeout},
  };
  for (const auto &[text, expected] : cases) {
    testing::ScopedEnvironment environment;
    environment.set(kIdleTimeoutVariable, text);
    EXPECT_EQ(idle_timeout(), expected) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace sorvane::portiva
