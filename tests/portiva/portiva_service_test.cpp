/*
 * Checks the service's decisions without a bus. A PortivaService is built from the caller's user
 * id and an opener function, and answers each open through a reply callback. Recorder supplies the
 * opener and notes the URLs that get through, so a refusal shows as a false reply with nothing
 * recorded.
 */
#include "portiva/portiva_service.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace sorvane::portiva {
namespace {

struct Recorder {
  std::vector<std::string> opened;
  bool answer = true;
  PortivaService::Opener opener() {
    // Captures this, so the Recorder must outlive the service that holds the opener.
    return [this](const std::string &url) {
      opened.push_back(url);
      return answer;
    };
  }
};

// Collects replies in a vector so that a missing or second reply shows up. The callback refers to
// a local, so it must run before open returns.
std::vector<bool> replies_of(PortivaService &service, const std::string &url) {
  std::vector<bool> replies;
  service.open(url, [&replies](bool opened) { replies.push_back(opened); });
  return replies;
}

TEST(PortivaService, OpensForItsOwnUserAndRepliesOnceWithTheOpenersAnswer) {
  for (bool answer : {true, false}) {
    Recorder recorder;
    recorder.answer = answer;
    PortivaService service(::geteuid(), recorder.opener());
    EXPECT_EQ(replies_of(service, "https://example.org/"), std::vector<bool>{answer});
    EXPECT_EQ(recorder.opened, std::vector<std::string>{"https://example.org/"});
  }
}

TEST(PortivaService, RepliesFalseWithoutOpeningForAForeignOrUnknownUser) {
  // The empty optional is a caller whose user is not known.
  for (std::optional<uid_t> caller : {std::optional<uid_t>(::geteuid() + 1), std::optional<uid_t>()}) {
    Recorder recorder;
    PortivaService service(caller, recorder.opener());
    EXPECT_EQ(replies_of(service, "https://example.org/"), std::vector<bool>{false});
    EXPECT_TRUE(recorder.opened.empty());
  }
}

TEST(PortivaService, RepliesFalseWithoutOpeningARefusedURL) {
  Recorder recorder;
  PortivaService service(::geteuid(), recorder.opener());
  for (const std::string url : {"file:///etc/passwd", "javascript:alert(1)", "example.org", "https://a b/"}) {
    EXPECT_EQ(replies_of(service, url), std::vector<bool>{false}) << url;
  }
  EXPECT_TRUE(recorder.opened.empty());
}

}  // namespace
}  // namespace sorvane::portiva
