/*
 * Checks how an address is cut into protocol, host, path and query, and how text is replaced in a
 * string. One table of expected parts drives both the C++ class `url` and the C function
 * `parse_url`, so the two must agree on every row.
 */
#include "extensions/replace_all.hpp"
#include "extensions/url.h"
#include "extensions/url.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Split {
  const char *text;
  const char *protocol;
  const char *host;
  const char *path;
  const char *query;
};

constexpr Split kSplits[] = {
    {"Scheme://Box/Img/A.png?x=1#top", "scheme", "box", "/Img/A.png", "x=1#top"},
    {"images/Logo.PNG", "images/logo.png", "", "", ""},
    {"file:///Users/me/a.png", "file", "", "/Users/me/a.png", ""},
    {"FILE://Host/Users/Me.png", "file", "host", "/Users/Me.png", ""},
    {"s://box", "s", "box", "", ""},
    {"s://box?x=1", "s", "box?x=1", "", ""},
    {"s://h/a?b?c", "s", "h", "/a", "b?c"},
    {"://x", "", "x", "", ""},
    {"https://example.com/a%20b.png#frag", "https", "example.com", "/a%20b.png#frag", ""},
    {"data:image/png;base64,AAAA", "data:image/png;base64,aaaa", "", "", ""},
    {"", "", "", "", ""},
};

TEST(UrlSplit, SplitsIntoFourParts) {
  for (const Split &split : kSplits) {
    const sorvane::extensions::url parts{std::string(split.text)};
    EXPECT_EQ(parts.protocol, split.protocol) << split.text;
    EXPECT_EQ(parts.host, split.host) << split.text;
    EXPECT_EQ(parts.path, split.path) << split.text;
    EXPECT_EQ(parts.query, split.query) << split.text;
  }
}

TEST(UrlSplit, ParseUrlHandsOutCopiesOfEveryPart) {
  for (const Split &split : kSplits) {
    char *protocol = nullptr, *host = nullptr, *path = nullptr, *query = nullptr;
    parse_url(split.text, &protocol, &host, &path, &query);
    // A part that is absent comes back as an empty string, not as null. Each one is a separate
    // allocation that the caller frees.
    ASSERT_TRUE(protocol && host && path && query) << split.text;
    EXPECT_STREQ(protocol, split.protocol);
    EXPECT_STREQ(host, split.host);
    EXPECT_STREQ(path, split.path);
    EXPECT_STREQ(query, split.query);
    for (char *part : {protocol, host, path, query}) {
      std::free(part);
    }
  }
}

TEST(ReplaceAll, ReplacesEveryOccurrenceOnce) {
  using sorvane::extensions::replaceAll;
  // The replacement contains the search text, so going over replaced text again would not end.
  // Three letters give six.
  std::string text = "aaa";
  replaceAll(text, "a", "aa");
  EXPECT_EQ(text, "aaaaaa");
  text = "unchanged";
  // An empty search text would match at every position; it has to leave the string as it is.
  replaceAll(text, "", "x");
  EXPECT_EQ(text, "unchanged");
  text = "a-b-c";
  replaceAll(text, "-", "");
  EXPECT_EQ(text, "abc");

  std::wstring wide = L"\u00e9t\u00e9";
  sorvane::extensions::wReplaceAll(wide, L"\u00e9", L"e");
  EXPECT_EQ(wide, L"ete");
}

}  // namespace
