/*
 * Checks the wrapper that keeps exceptions from crossing into C callers. The form with a failure
 * value returns it when the work throws, the form without one just ends the work, and both log one
 * message with the entry's name and the reason. A memory sink collects the messages.
 */
#include "platform/c_boundary.hpp"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using sorvane::platform::at_c_boundary;
using sorvane::platform::log::Handle;
using sorvane::platform::log::MemorySink;

const Handle &test_log() {
  static const Handle handle("org.sorvane.test", "Boundary");
  return handle;
}

}  // namespace

TEST(CBoundary, WhatIsThrownBecomesTheFailureValueAndOneMessage) {
  struct Case {
    void (*thrower)();
    const char *message;
  };
  // The thrown 7 has no what() to quote, so it needs the fixed wording.
  for (const Case &c : {Case{[] { throw std::bad_alloc(); }, "the entry failed: std::bad_alloc"},
                        Case{[] { throw std::runtime_error("broken"); }, "the entry failed: broken"},
                        Case{[] { throw 7; }, "the entry failed: an exception that is not a std::exception"}}) {
    SCOPED_TRACE(c.message);
    MemorySink sink;
    EXPECT_EQ(at_c_boundary(test_log(), "the entry", -1, [&] {
                c.thrower();
                // Differs from the failure value -1, so the two outcomes cannot be confused.
                return 3;
              }),
              -1);
    bool finished = false;
    at_c_boundary(test_log(), "the entry", [&] {
      c.thrower();
      finished = true;
    });
    EXPECT_FALSE(finished);
    // One message from each of the two calls above.
    EXPECT_EQ(sink.messages("Boundary"), (std::vector<std::string>{c.message, c.message}));
  }
}

TEST(CBoundary, WorkThatSucceedsGivesItsOwnResultAndNoMessage) {
  MemorySink sink;
  const char *text = "answer";
  // Both sides are const char pointers, so this compares addresses: the very pointer must come
  // back.
  EXPECT_EQ(at_c_boundary(test_log(), "the entry", static_cast<const char *>(nullptr), [&] { return text; }), text);
  int calls = 0;
  at_c_boundary(test_log(), "the entry", [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(sink.records().empty());
}
