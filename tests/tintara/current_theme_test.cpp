// The current theme by name or path, and the theme's style sheet with its
// background replaced.
#include "platform/log/log.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temporary_folder.hpp"
#include "tests/tintara/tintara_test_support.hpp"
#include "tintara/engine.hpp"
#include "tintara/tintara.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sorvane::tintara::testing::fixture;
using sorvane::tintara::testing::take;

// Fetches the current theme's style sheet; a null background keeps the theme's own colours, and
// other texts are put in their place. A bad status is noted as a failure, but the text is still
// returned for the caller's checks.
std::string style(const char *background) {
  int status = -1;
  std::string text = take(highlight_format_style2(&status, background));
  EXPECT_EQ(status, 0);
  return text;
}

// Counts hits that may overlap, since the search resumes one character after the last one.
long count(const std::string &text, const std::string &needle) {
  long n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Runs in a folder of its own and comes back afterwards.
class InFolder {
 public:
  // The current folder belongs to the whole process. The old one is saved in the initializer,
  // before the body changes it.
  explicit InFolder(const fs::path &folder) : previous_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

class CurrentTheme : public ::testing::Test {
 protected:
  void SetUp() override { sorvane::tintara::testing::use_fixture_data(); }
};

TEST_F(CurrentTheme, NameWithAndWithoutEndingNamesTheSameTheme) {
  ASSERT_EQ(highlight_set_current_theme("fixture-light"), 0);
  // Copied into a string, so the comparison does not rely on the returned pointer staying valid
  // through the next call.
  std::string by_name = highlight_get_current_theme();
  ASSERT_EQ(highlight_set_current_theme("fixture-light.theme"), 0);
  EXPECT_EQ(highlight_get_current_theme(), by_name);
  EXPECT_EQ(by_name, fixture("data") + "/themes/fixture-light.theme");
  EXPECT_NE(style(nullptr).find("background-color:#fafaf0;"), std::string::npos);
}

// The base16 folder has to be part of the name: the same file asked for as plain fixture16 is an
// unknown theme.
TEST_F(CurrentTheme, Base16ThemesAreFoundOnlyBelowTheirFolder) {
  EXPECT_EQ(highlight_set_current_theme("base16/fixture16"), 0);
  EXPECT_NE(style(nullptr).find("background-color:#161616;"), std::string::npos);
  EXPECT_EQ(highlight_set_current_theme("fixture16"), 1);
}

TEST_F(CurrentTheme, PathOutsideTheDataFoldersIsLoadedAsItIs) {
  ASSERT_EQ(highlight_set_current_theme(fixture("loose-theme.lua").c_str()), 0);
  EXPECT_EQ(highlight_get_current_theme(), fixture("loose-theme.lua")) << "no ending appended";
  EXPECT_NE(style(nullptr).find("background-color:#abcdef;"), std::string::npos);
}

TEST_F(CurrentTheme, BareNameIsNeverTakenFromTheCurrentFolder) {
  sorvane::testing::TemporaryFolder temp;
  const fs::path ran = temp / "ran";
  // Lua that the engine would run if it took the file for the theme.
  temp.write("fixture-light", "os.execute('touch " + ran.string() + "')\n");
  // Declared after `temp` and so destroyed before it: the process leaves the folder before the
  // folder is deleted.
  InFolder inside(temp.path());
  ASSERT_EQ(highlight_set_current_theme("fixture-light"), 0);
  EXPECT_EQ(highlight_get_current_theme(), fixture("data") + "/themes/fixture-light.theme");
  style(nullptr);
  // Checked before the last call, which names the planted file on purpose. The "./" is what turns
  // the bare name into a path there.
  EXPECT_FALSE(fs::exists(ran));
  ASSERT_EQ(highlight_set_current_theme("./fixture-light"), 1) << "taken as a path, it fails to load";
}

TEST_F(CurrentTheme, UnknownThemeFailsWithItsRelativePathOnStandardError) {
  sorvane::platform::log::MemorySink sink;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // Both streams are captured around this one call, because the message must go to standard error
  // while standard output stays untouched.
  int status = highlight_set_current_theme("no-such-theme");
  std::string out = ::testing::internal::GetCapturedStdout();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  // With no folder holding the theme, the relative path is kept as the current theme, although the
  // call failed.
  EXPECT_STREQ(highlight_get_current_theme(), "themes/no-such-theme.theme");
  EXPECT_EQ(err, "ERROR FOR theme themes/no-such-theme.theme\n");
  EXPECT_EQ(out, "") << "standard output may carry a page";
  EXPECT_FALSE(sink.messages("libtintara").empty());
}

TEST_F(CurrentTheme, MissingPathIsHandledAsAName) {
  EXPECT_EQ(highlight_set_current_theme("/nonexistent/folder/x"), 1);
  // The path does not exist, so it is wrapped like a name: "themes/" in front and ".theme" behind,
  // which leaves the double slash.
  EXPECT_STREQ(highlight_get_current_theme(), "themes//nonexistent/folder/x.theme");
}

// Unlike an unknown theme, this one is found and then fails to load, so the full path is kept
// instead of the relative one, and the log names the file.
TEST_F(CurrentTheme, BrokenThemeFailsAndIsLogged) {
  sorvane::platform::log::MemorySink sink;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(highlight_set_current_theme("broken"), 1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(highlight_get_current_theme(), fixture("data") + "/themes/broken.theme") << "the failed path is kept";
  ASSERT_FALSE(sink.messages("libtintara").empty());
  EXPECT_NE(sink.messages("libtintara").back().find("broken.theme"), std::string::npos);
}

TEST_F(CurrentTheme, ReplacedThemeFileIsTakenAgainWhateverItsSizeAndTime) {
  sorvane::testing::TemporaryFolder folder;
  const auto theme = folder / "mine.theme";
  const std::string good = sorvane::testing::read_file(fixture("data") + "/themes/fixture-light.theme");
  // Texts of the same size: a copy kept with its size and time (cp -p,
  // rsync -t, an unpacked archive) looks the same to everything but its text.
  std::string broken = good;
  // One character is swapped for another, which breaks the Lua syntax and keeps the size the same.
  broken.replace(broken.find('='), 1, "{");
  std::string recoloured = good;
  // Both colours are seven characters long, so this text too differs from the good one in neither
  // size nor time.
  recoloured.replace(recoloured.find("#fafaf0"), 7, "#0a0b0c");
  // Writing gives the file a new time, so the old one has to be set again afterwards.
  auto write_keeping_time = [&](const std::string &text, fs::file_time_type time) {
    folder.write("mine.theme", text);
    fs::last_write_time(theme, time);
  };
  folder.write("mine.theme", good);
  // Taken after the first write and given to every later version of the file.
  const auto time = fs::last_write_time(theme);
  EXPECT_EQ(highlight_set_current_theme(theme.c_str()), 0);
  EXPECT_EQ(highlight_set_current_theme(theme.c_str()), 0) << "an unchanged theme stays good";
  write_keeping_time(broken, time);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(highlight_set_current_theme(theme.c_str()), 1) << "the replaced file is asked about again";
  ::testing::internal::GetCapturedStderr();
  write_keeping_time(recoloured, time);
  EXPECT_EQ(highlight_set_current_theme(theme.c_str()), 0);
  EXPECT_NE(style(nullptr).find("background-color:#0a0b0c;"), std::string::npos) << "the new text's colours";
  // Back to the first text: the answers for the two versions in between must not stick to the
  // path.
  write_keeping_time(good, time);
  EXPECT_EQ(highlight_set_current_theme(theme.c_str()), 0);
  EXPECT_NE(style(nullptr).find("background-color:#fafaf0;"), std::string::npos);
}

// Every run of the engine, as the recording stand-in noted it.
class EngineRuns : public CurrentTheme {
 protected:
  void SetUp() override {
    CurrentTheme::SetUp();
    // A program of its own: nothing this process remembered of another applies.
    fs::copy_file(fixture("programs/recording"), program_);
    environment_.set("ENGINE_RUNS", log_.string());
    sorvane::tintara::engine::set_program(program_.string());
  }
  // The copy is deleted together with `folder_`, so its path must not stay set for the tests that
  // follow.
  void TearDown() override { sorvane::tintara::engine::set_program({}); }

  // One line per run, oldest first; before the first run there is no log, which reads as an empty
  // list.
  std::vector<std::string> runs() const {
    std::vector<std::string> lines;
    std::istringstream in(sorvane::testing::read_file(log_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  long style_runs() const {
    const auto all = runs();
    // Only a match at position 0 counts, so the option has to be the first thing on the line.
    return std::count_if(all.begin(), all.end(), [](const std::string &run) { return run.find("--print-style") == 0; });
  }

  // The order of the fields matters: the two paths below are built from this folder, and
  // `environment_`, declared last, is restored before the folder is removed.
  sorvane::testing::TemporaryFolder folder_;
  fs::path program_ = folder_ / "engine";
  fs::path log_ = folder_ / "runs";
  sorvane::testing::ScopedEnvironment environment_;
};

// One document as the extension prepares it and, with code, asks for its style.
void prepare_document(const char *font, bool with_code) {
  highlight_init_generator();
  // On failure this leaves only the helper, not the test that called it.
  ASSERT_EQ(highlight_set_current_theme("fixture-light"), 0);
  highlight_set_current_font(font, "1rem");
  if (with_code) style(nullptr);
}

TEST_F(EngineRuns, ThemeVerdictAndStyleSheetAreAskedOncePerProcess) {
  prepare_document("Menlo", false);
  // The single run here is the check of the theme; setting a font does not start the engine.
  EXPECT_EQ(runs().size(), 1u) << "a page without code runs the engine at most once";
  for (int document = 0; document < 3; ++document) prepare_document("Menlo", true);
  // The check from the page without code is still remembered, so three documents with code add
  // just one style sheet: 1 + 1 = 2. The new font below then adds one sheet and no second check,
  // which makes 3.
  EXPECT_EQ(style_runs(), 2) << "one verdict and one style sheet for every document";
  prepare_document("Courier", true);
  EXPECT_EQ(style_runs(), 3) << "other options make another style sheet";
  EXPECT_NE(style(nullptr).find("font-family:Courier;"), std::string::npos);
}

// The second program is an exact copy, so what sets it apart is its path and not its contents.
// Both write to the same log: a check and a style sheet for each give 4.
TEST_F(EngineRuns, AnotherProgramIsAskedAgain) {
  prepare_document("Menlo", true);
  const fs::path other = folder_ / "other-engine";
  fs::copy_file(program_, other);
  sorvane::tintara::engine::set_program(other.string());
  prepare_document("Menlo", true);
  EXPECT_EQ(style_runs(), 4);
}

// Neither argument names a theme, so the failure is told by the status alone and nothing is
// logged.
TEST_F(CurrentTheme, EmptyOrNullArgumentFailsSilently) {
  sorvane::platform::log::MemorySink sink;
  EXPECT_EQ(highlight_set_current_theme(nullptr), 1);
  EXPECT_EQ(highlight_set_current_theme(""), 1);
  EXPECT_TRUE(sink.messages("libtintara").empty());
}

TEST_F(CurrentTheme, FirstSearchFolderWins) {
  // Adds a second folder behind the one from `SetUp`. The theme "twin" lies in both, and
  // "only-second" shows that the search does go on when the first folder has no such file.
  highlight_init(fixture("second").c_str());
  ASSERT_EQ(highlight_set_current_theme("twin"), 0);
  EXPECT_NE(style(nullptr).find("background-color:#111111;"), std::string::npos);
  ASSERT_EQ(highlight_set_current_theme("only-second"), 0);
  EXPECT_NE(style(nullptr).find("background-color:#333333;"), std::string::npos);
}

TEST_F(CurrentTheme, StyleSheetBackgroundIsReplacedLiterally) {
  ASSERT_EQ(highlight_set_current_theme("fixture-light"), 0);
  const std::string original = style(nullptr);
  EXPECT_EQ(original.find("/* Style definition"), std::string::npos) << "the version comment is dropped";
  EXPECT_NE(original.find(".hl.kwa"), std::string::npos);
  EXPECT_EQ(count(original, "background-color:#fafaf0;"), 2);

  const std::string red = style("Red");
  EXPECT_EQ(count(red, "background-color: Red;"), 2);
  EXPECT_EQ(count(red, "background-color:#"), 0);
  // The replacement is written with a blank after the colon. Turning it back must give the
  // original text exactly, which proves that nothing else in the sheet changed.
  EXPECT_EQ(std::regex_replace(red, std::regex("background-color: Red;"), "background-color:#fafaf0;"), original);

  // An empty background, unlike a null one, takes the declarations out altogether.
  EXPECT_EQ(count(style(""), "background-color"), 0);
  // These signs mean "the match", "group 1" and "a dollar" in a regex replacement; they must come
  // out as typed.
  EXPECT_EQ(count(style("$&$1$$"), "background-color: $&$1$$;"), 2);
}

// The font list goes into the sheet as it was given, with its comma and blank and without added
// quotes.
TEST_F(CurrentTheme, StyleSheetCarriesFontAndClassName) {
  ASSERT_EQ(highlight_set_current_theme("fixture-light"), 0);
  highlight_set_current_font("-apple-system, sans-serif", "1rem");
  const std::string text = style(nullptr);
  EXPECT_NE(text.find("font-family:-apple-system, sans-serif;"), std::string::npos) << text;
  EXPECT_NE(text.find("font-size:1rempt;"), std::string::npos) << text;
  EXPECT_NE(text.find("pre.hl"), std::string::npos) << text;
}

TEST(StyleSheet, BeforeAnyGeneratorOneIsMade) {
  // An earlier test may have left a generator behind; releasing it makes sure that the next call
  // has to make one.
  highlight_release_generator();
  int status = -1;
  std::string text = take(highlight_format_style2(&status, nullptr));
  EXPECT_EQ(status, 0);
  EXPECT_NE(text.find("pre.hl"), std::string::npos);
  ASSERT_NE(highlight_get_current_theme(), nullptr);
  // A generator made this way has no theme yet, which shows as an empty text and not as a null
  // pointer.
  EXPECT_STREQ(highlight_get_current_theme(), "");
}

TEST(StyleSheet, CallbackVariantHandsOverTheStatus) {
  highlight_init_generator();
  struct Seen {
    int calls = 0, status = -1;
    bool text = false;
  } seen;
  highlight_format_style(
      &seen,
      [](void *context, const char *text, int status) {
        auto *s = static_cast<Seen *>(context);
        s->calls++;
        s->status = status;
        s->text = text != nullptr;
      },
      "#000000");
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.status, 0);
  EXPECT_TRUE(seen.text);
}

}  // namespace
