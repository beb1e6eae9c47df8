#include "platform/glib_owners.hpp"

#include <gtest/gtest.h>

namespace {

using sorvane::platform::error_message;
using sorvane::platform::GErrorOut;
using sorvane::platform::GErrorOwner;

gboolean fail_with(const char *message, GError **error) {
  g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, message);
  return FALSE;
}

gboolean succeed(GError **) { return TRUE; }

TEST(GErrorOut, HandsWhatTheCallSetToTheOwner) {
  GErrorOwner error;
  EXPECT_FALSE(fail_with("first", GErrorOut(error)));
  ASSERT_TRUE(error);
  EXPECT_EQ(error_message(error), "first");
  // Each call gets an empty slot, as GLib requires; the newer error replaces the older one.
  EXPECT_FALSE(fail_with("second", GErrorOut(error)));
  EXPECT_EQ(error_message(error), "second");
}

TEST(GErrorOut, ASucceedingCallLeavesTheOwnerEmpty) {
  GErrorOwner error;
  EXPECT_TRUE(succeed(GErrorOut(error)));
  EXPECT_FALSE(error);
  EXPECT_EQ(error_message(error), "");
}

}  // namespace
