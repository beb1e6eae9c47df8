/*
 * Calls each log getter twice and expects the same non-null handle both times, carrying that
 * getter's category and the product's bundle identifier as its subsystem.
 */
#include "extensions/log_handles.h"

#include "platform/product.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HandleCase {
  sorvane_log *(*getter)();
  const char *category;
};

TEST(LogHandles, EachGetterKeepsOneHandleOfItsCategory) {
  const HandleCase cases[] = {{getLogForImageExt, "Inline Image Extension"},
                              {getLogCategory, "Rendering"},
                              {getLogForHeadsExt, "Heads Extension"},
                              {getLogForEmojiExt, "Emoji Extension"}};
  for (const HandleCase &c : cases) {
    sorvane_log *first = c.getter();
    ASSERT_NE(first, nullptr) << c.category;
    // Compares pointers, so a getter that made a new handle on each call would fail even with the
    // right category.
    EXPECT_EQ(c.getter(), first) << c.category;
    EXPECT_EQ(std::string(sorvane_log_category(first)), c.category);
    EXPECT_EQ(std::string(sorvane_log_subsystem(first)), SORVANE_BUNDLE_IDENTIFIER);
  }
}

}  // namespace
