/*
 * Runs is_openable_url over tables of literal addresses, one table for accepted forms and the
 * others for refusals by scheme, by syntax and by character, then probes the length limit from
 * both sides. Each case is a lone string with no shared state, and a failure prints the address
 * that caused it.
 */
#include "portiva/url_policy.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sorvane::portiva {
namespace {

TEST(UrlPolicy, OpensAbsoluteWebStyleAddresses) {
  for (const std::string url : {
           "https://example.org/",
           "HTTPS://Example.ORG/Path?q=1&r=%20#frag",
           "http://[::1]:8080/x",
           "mailto:someone@example.org",
           "x-custom-app:open?id=7",
           "https://example.org/a;b$(id)'c",
           // What a web view passes on from a page as it was written.
           "https://example.org/100%",
           "https://example.org/?q=50% off#50%",
           "https://example.org/%zz",
           "https://example.org/a b",
       }) {
    EXPECT_TRUE(is_openable_url(url)) << url;
  }
}

TEST(UrlPolicy, RefusesLocalFilesScriptsAndInlineDocumentsInAnyCase) {
  // These parse as absolute URIs, so it is the scheme that has to refuse them. The spellings in
  // capitals show that the comparison ignores case.
  for (const std::string url : {
           "file:///etc/passwd",
           "FILE:///etc/passwd",
           "javascript:alert(1)",
           "JavaScript:alert(1)",
           "data:text/html,%3Cscript%3E",
           "vbscript:msgbox",
           "about:blank",
           "blob:https://example.org/0b6f4c1e",
       }) {
    EXPECT_FALSE(is_openable_url(url)) << url;
  }
}

TEST(UrlPolicy, RefusesWhatIsNoAbsoluteUri) {
  // A space is refused here in the host, though the table of accepted addresses has one in a path.
  for (const std::string &url : {
           std::string(),
           std::string("example.org"),
           std::string("/etc/passwd"),
           std::string("//example.org/x"),
           std::string("1http://example.org/"),
           std::string("http://[::1/"),
           std::string(" https://example.org/"),
           std::string("https://exa mple.org/"),
           std::string("https://example.org:99999/"),
       }) {
    EXPECT_FALSE(is_openable_url(url)) << url;
  }
}

TEST(UrlPolicy, RefusesControlsAndNonAscii) {
  // The length 23 is the 20 characters up to the slash plus x, NUL and y. Without it the string
  // would end at the NUL and the case would test an ordinary address.
  for (const std::string &url : {
           std::string("https://example.org/\tx"),
           std::string("https://example.org/\n"),
           std::string("https://example.org/\x7f"),
           std::string("https://example.org/x\0y", 23),
           std::string("https://example.org/\xc2\xa0"),      // no-break space
           std::string("https://example.org/\xe2\x80\xa8"),  // line separator
           std::string("https://exampl\xc3\xa9.org/"),
       }) {
    EXPECT_FALSE(is_openable_url(url)) << url;
  }
}

TEST(UrlPolicy, LongestAcceptedURLIs64KiB) {
  const std::string prefix = "https://example.org/";
  // The prefix counts towards the limit: its 20 characters are subtracted, so the total is exactly
  // kMaximumURLLength.
  const std::string longest = prefix + std::string(kMaximumURLLength - prefix.size(), 'a');
  EXPECT_TRUE(is_openable_url(longest));
  EXPECT_FALSE(is_openable_url(longest + "a"));
}

}  // namespace
}  // namespace sorvane::portiva
