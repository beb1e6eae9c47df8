// Code formatting: language names, the fallback, output forms, settings in
// the output, broken definitions and an engine that misbehaves.
#include "platform/log/log.hpp"
#include "tests/support/temporary_folder.hpp"
#include "tests/tintara/tintara_test_support.hpp"
#include "tintara/data_dir.hpp"
#include "tintara/engine.hpp"
#include "tintara/language_name.hpp"
#include "tintara/tintara.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using sorvane::tintara::testing::fixture;
using sorvane::tintara::testing::take;

// The starting values are not those of a finished call: a status of -1 matches neither success (0)
// nor failure (1), so a call that never wrote its status is noticed.
struct Formatted {
  int status = -1;
  std::string html;
  bool null = true;
};

// Whether the result was null is noted before take turns it into a string, because afterwards a
// missing result could not be told from an empty one. Fragment 1 asks for the bare coloured code,
// 0 for a complete document.
Formatted format(const std::string &code, const std::string &language, int fragment = 1) {
  Formatted out;
  char *html = highlight_format_string2(code.c_str(), language.c_str(), &out.status, fragment);
  out.null = html == nullptr;
  out.html = take(html);
  return out;
}

bool any_message_contains(const sorvane::platform::log::MemorySink &sink, const std::string &text) {
  for (const std::string &message : sink.messages("libtintara")) {
    if (message.find(text) != std::string::npos) return true;
  }
  return false;
}

class FormatString : public ::testing::Test {
 protected:
  void SetUp() override { sorvane::tintara::testing::use_fixture_data(); }
  // The program and the time limit outlive a test. Without this reset, the tests after
  // MisbehavingEngineEndsInStatusOne would run its last program under a limit of 300 ms.
  void TearDown() override {
    sorvane::tintara::engine::set_program({});
    sorvane::tintara::engine::set_time_limit(std::chrono::seconds(10));
  }
};

TEST(LanguageName, IsLoweredReducedAndAliased) {
  // Braces are removed, and what they hold is cut at the first comma or blank: "{r, echo=FALSE}"
  // gives "r". A tab does not cut. Outside braces blanks stay part of the name, so "c++ " misses
  // the alias that turns "c++" into "cpp". Lowering comes before the alias, as "M" becomes "objc".
  const std::pair<const char *, const char *> cases[] = {
      {"C++", "cpp"},       {"JavaScript", "js"}, {"M", "objc"},     {"PLIST", "xml"},
      {"Scpt", "applescript"}, {"ascr", "applescript"}, {"{c++}", "cpp"}, {"{r, echo=FALSE}", "r"},
      {"{r echo}", "r"},    {"{python}", "python"}, {"{}", ""},      {" c", " c"},
      {"c++ ", "c++ "},     {"{r\techo}", "r\techo"}, {"Ruby", "ruby"},
  };
  for (auto [given, expected] : cases) EXPECT_EQ(sorvane::tintara::normalise_language_name(given), expected) << given;
}

// The cases follow the order of decision. "cpp" is in the extension table, so the bash line is
// ignored. An empty or unknown name leaves it to the first line, which may end in a carriage
// return and newline. "Ruby" matches neither way and comes back merely lowered.
TEST(LanguageName, ExtensionTableWinsOverTheFirstLine) {
  sorvane::tintara::DataDir data;
  data.init_search_directories(fixture("data"));
  ASSERT_TRUE(data.load_file_type_config("filetypes"));
  EXPECT_EQ(sorvane::tintara::guessFileType(data, "cpp", "#!/bin/bash\n"), "c");
  EXPECT_EQ(sorvane::tintara::guessFileType(data, "", "#!/bin/bash\necho"), "sh");
  EXPECT_EQ(sorvane::tintara::guessFileType(data, "unknown", "#!/usr/bin/env python\r\nprint(1)"), "python");
  EXPECT_EQ(sorvane::tintara::guessFileType(data, "", "echo\n#!/bin/bash"), "") << "only the first line counts";
  EXPECT_EQ(sorvane::tintara::guessFileType(data, "Ruby", "puts 1"), "ruby");
}

// The first lines are 11 + 1000 + 2 = 1013 and 2013 characters long, and the limit lies between
// them. Both start with the same interpreter, so the empty answer shows that a line over the limit
// is passed over and not cut down and matched.
TEST(LanguageName, LongFirstLinesAreNotAnalysed) {
  sorvane::tintara::DataDir data;
  data.init_search_directories(fixture("data"));
  ASSERT_TRUE(data.load_file_type_config("filetypes"));
  EXPECT_EQ(sorvane::tintara::guessFileType(data, "", "#!/bin/bash" + std::string(1000, ' ') + "-e\necho"), "sh");
  EXPECT_EQ(sorvane::tintara::guessFileType(data, "", "#!/bin/bash" + std::string(2000, ' ') + "-e\necho"), "");
}

// Debian's XML pattern backtracks over blanks in time that grows with the
// square of the line: 64 KB of them took seconds before the first line was bounded.
TEST(LanguageName, HostileFirstLineEndsQuickly) {
  sorvane::tintara::DataDir debian;
  debian.init_search_directories("/etc/highlight/");
  ASSERT_TRUE(debian.load_file_type_config("filetypes"));
  // The two sizes cover both sides of the limit: 1000 blanks give a line of about the length still
  // analysed in the test above, 70000 one far beyond it. The guess itself is dropped, as only the
  // time counts.
  for (std::size_t blanks : {std::size_t{1000}, std::size_t{70000}}) {
    const std::string code = "<?xml version=\"1.0\" " + std::string(blanks, ' ') + "\n<a/>";
    const auto start = std::chrono::steady_clock::now();
    sorvane::tintara::guessFileType(debian, "", code);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << blanks << " blanks";
  }
}

TEST_F(FormatString, CodeIsColouredWithSpansOfClassHl) {
  Formatted out = format("int main() { return 0; }", "c++");
  EXPECT_EQ(out.status, 0);
  EXPECT_NE(out.html.find("<span class=\"hl kwb\">int</span>"), std::string::npos) << out.html;
  EXPECT_NE(out.html.find("<span class=\"hl num\">0</span>"), std::string::npos) << out.html;
  EXPECT_EQ(out.html.find("<pre"), std::string::npos) << "a fragment has no enclosing pre element";
}

TEST_F(FormatString, UnknownAndEmptyNamesFallBackToPlainText) {
  // The last two names would reach the real C definition if they were used as paths, and " c"
  // would if its blank were trimmed. Colour in the output would give that away, which is why the
  // absence of any span is checked. Falling back is no error, so the status stays 0.
  for (const char *language : {"no-such-language", "", " c", "../langDefs/c", "/usr/share/highlight/langDefs/c"}) {
    Formatted out = format("int x = 1 < 2;", language);
    EXPECT_EQ(out.status, 0) << language;
    EXPECT_EQ(out.html.find("<span"), std::string::npos) << language << ": " << out.html;
    EXPECT_NE(out.html.find("int x = 1 &lt; 2;"), std::string::npos) << language << ": " << out.html;
  }
}

TEST_F(FormatString, FirstLineDecidesForAnEmptyName) {
  // The carriage return must not keep the first line from being recognised. A coloured echo proves
  // that the shell definition was used and not plain text.
  Formatted out = format("#!/bin/bash\r\necho hello", "");
  EXPECT_EQ(out.status, 0);
  EXPECT_NE(out.html.find("<span class=\"hl kwb\">echo</span>"), std::string::npos) << out.html;
}

TEST_F(FormatString, CompleteDocumentHasTheTitleFilename) {
  Formatted out = format("int x;", "c", 0);
  EXPECT_EQ(out.status, 0);
  EXPECT_NE(out.html.find("<title>filename</title>"), std::string::npos) << out.html;
  EXPECT_NE(out.html.find("<pre class=\"hl\">"), std::string::npos) << out.html;
  EXPECT_NE(out.html.find("charset=\"UTF-8\""), std::string::npos) << out.html;
}

TEST_F(FormatString, WrapTabsLineNumbersAndFontShowInTheOutput) {
  ASSERT_EQ(highlight_set_current_theme("fixture-light"), 0);
  highlight_set_print_line_numbers(1);
  // Wraps lines at 25 characters and replaces a tab with two blanks.
  highlight_set_formatting_mode(25, 2);
  highlight_set_current_font("Menlo", "13");
  // The first line has 51 characters, so it cannot stay whole at a width of 25. The input has only
  // two lines, so a line number 3 can appear only if wrapped pieces are counted as well. The tab
  // before x has to come out as exactly two blanks.
  Formatted out = format("a_long_name = another_long_name + a_third_long_name\n\tx = 1\n", "py", 0);
  ASSERT_EQ(out.status, 0);
  EXPECT_NE(out.html.find("<span class=\"hl lin\">    3 </span>"), std::string::npos) << "wrapped: " << out.html;
  EXPECT_NE(out.html.find("</span>  x <span"), std::string::npos) << "tab replaced: " << out.html;
  EXPECT_NE(out.html.find("font-size:13pt"), std::string::npos) << out.html;
  EXPECT_NE(out.html.find("background-color:#fafaf0"), std::string::npos) << "theme: " << out.html;
}

TEST_F(FormatString, BrokenDefinitionsFailWithTheirMessage) {
  // Collects what is logged from here on, and serves both the regex and the Lua case.
  sorvane::platform::log::MemorySink sink;
  Formatted regex = format("a b", "brokenregex");
  EXPECT_EQ(regex.status, 1);
  EXPECT_TRUE(regex.null);
  EXPECT_TRUE(any_message_contains(sink, "Regex error (")) << ::testing::PrintToString(sink.messages("libtintara"));
  EXPECT_TRUE(any_message_contains(sink, ") in brokenregex.lang"));

  // Asked for in mixed case, but the message must name the file in lower case, as the name is
  // normalised before the definition is looked up.
  Formatted lua = format("a b", "BrokenLua");
  EXPECT_EQ(lua.status, 1);
  EXPECT_TRUE(lua.null);
  EXPECT_TRUE(any_message_contains(sink, "Lua error (")) << ::testing::PrintToString(sink.messages("libtintara"));
  EXPECT_TRUE(any_message_contains(sink, ") in brokenlua.lang"));

  // A function of the definition that raises an error while the code is coloured.
  sorvane::platform::log::MemorySink raising_sink;
  // This definition loads, and its error comes only while code is being coloured. The fresh sink
  // above lets the count below cover this call alone.
  Formatted raised = format("int RAISE", "raising");
  EXPECT_EQ(raised.status, 1);
  EXPECT_TRUE(raised.null);
  const auto messages = raising_sink.messages("libtintara");
  // Stops the test unless there is exactly one message, as the lines below read messages[0].
  ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
  EXPECT_TRUE(messages[0].starts_with("Lua error (")) << messages[0];
  EXPECT_TRUE(messages[0].ends_with(":4: raised on purpose) in raising.lang")) << messages[0];
}

TEST_F(FormatString, MisbehavingEngineEndsInStatusOne) {
  // Ends the hanging programs quickly. The bound of five seconds below lies under the usual limit
  // of ten, so it holds only if this shorter limit is really applied.
  sorvane::tintara::engine::set_time_limit(std::chrono::milliseconds(300));
  for (const char *program : {"aborting", "hanging", "silent-hang", "no-such-program"}) {
    sorvane::tintara::engine::set_program(fixture("programs/") + program);
    auto start = std::chrono::steady_clock::now();
    // 200,000 bytes are more than a pipe usually holds, so a program that does not read its input
    // leaves the sender stuck unless the limit covers writing too.
    Formatted out = format(std::string(200'000, 'x'), "c");
    EXPECT_EQ(out.status, 1) << program;
    EXPECT_TRUE(out.null) << program;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << program;
  }
}

// The code comes to about 350 KB, and the output is larger still, so both have to flow at the same
// time. Finding value_14999, the last name, shows that the text came through to its end.
TEST_F(FormatString, LargeCodeDoesNotBlock) {
  std::string code;
  for (int i = 0; i < 15'000; ++i) code += "int value_" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
  Formatted out = format(code, "c");
  EXPECT_EQ(out.status, 0);
  EXPECT_NE(out.html.find("value_14999"), std::string::npos);
}

TEST_F(FormatString, CallsInARowAndAfterANewGeneratorNeedNoPreparation) {
  EXPECT_EQ(format("int x;", "c").status, 0);
  EXPECT_EQ(format("int y;", "c").status, 0);
  // Drops the generator between two calls. The next call has to make a new one and still find its
  // definitions, which the coloured keyword shows.
  highlight_release_generator();
  Formatted out = format("int z;", "c");
  EXPECT_EQ(out.status, 0) << "the generator is made on demand";
  EXPECT_NE(out.html.find("hl kwb"), std::string::npos);
}

TEST_F(FormatString, CallbackVariantHandsOverTextAndStatus) {
  // Filled by the callback through the context pointer. The call count tells a callback that never
  // ran from one that ran twice.
  struct Seen {
    int calls = 0;
    int status = -1;
    std::string html;
    bool null = false;
  };
  // Captures nothing, so that it can be passed as a plain function pointer. The text is copied
  // only when there is one, because a std::string cannot be assigned from null.
  auto callback = [](void *context, const char *html, int status) {
    auto *seen = static_cast<Seen *>(context);
    seen->calls++;
    seen->status = status;
    seen->null = html == nullptr;
    if (html) seen->html = html;
  };
  Seen ok;
  highlight_format_string("int x;", "c", &ok, callback, 1);
  // Read straight after the call, so the callback has to have run before highlight_format_string
  // returns; Seen lives on this test's stack.
  EXPECT_EQ(ok.calls, 1);
  EXPECT_EQ(ok.status, 0);
  EXPECT_NE(ok.html.find("hl kwb"), std::string::npos);

  Seen failed;
  // A failure is reported through the callback as well, once, with null in place of the text. A
  // caller waiting for its answer is therefore never left without one.
  highlight_format_string("a", "brokenlua", &failed, callback, 1);
  EXPECT_EQ(failed.calls, 1);
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(failed.null);
}

}  // namespace
