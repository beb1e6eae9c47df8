/*
 * Reads theme files, most of them fixtures, through highlight_get_theme2 and its callback variant,
 * and checks the records, statuses and log lines that come back. ReadTheme ties each result to the
 * release function that came with it, so a test can leave early on a failed ASSERT without
 * leaking. Many tests first enter a folder with WorkingDirectory, because a bare name is looked up
 * in the themes folder below it. In the records an attribute is -1 when the file does not give it,
 * 0 when false and 1 when true.
 */
#include "tintara/themes.h"
#include "tintara/tintara.h"

#include "platform/log/log.hpp"
#include "themes_test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

using namespace sorvane::tintara::testing;

namespace {

// A theme read through highlight_get_theme2 and released with the function it
// handed back.
struct ReadTheme {
  // The member initialisers below run before this body. A status the library never wrote would
  // stay -7, which no test expects.
  explicit ReadTheme(const std::string &argument) { theme = highlight_get_theme2(argument.c_str(), &status, &release); }
  ~ReadTheme() {
    // A theme that was not found still comes with a release function, so this also runs with a
    // null theme; only a function that was never stored is skipped.
    if (release != nullptr) release(theme);
  }
  HTheme *theme = nullptr;
  int status = -7;
  HThemeReleaseFunc release = nullptr;
};

std::string colour(const HThemeProperty *property) {
  return property != nullptr && property->color != nullptr ? property->color : "<none>";
}

}  // namespace

TEST(ThemesReading, NameAndNameWithEndingFindTheSameFileInTheThemesFolder) {
  WorkingDirectory here(kThemeData);
  ReadTheme bare("acid");
  ReadTheme ending("acid.theme");
  ASSERT_EQ(bare.status, 0);
  ASSERT_EQ(ending.status, 0);
  EXPECT_STREQ(bare.theme->path, ending.theme->path);
  // The record holds the resolved path, so the expected one goes through canonical too; a plain
  // join would differ wherever a link lies on the way.
  EXPECT_EQ(std::string(bare.theme->path), std::filesystem::canonical(kThemeData + "/themes/acid.theme").string());
  EXPECT_STREQ(bare.theme->name, "acid");
  EXPECT_STREQ(bare.theme->desc, "Acid test");
  // Appearance is 1 for light and 2 for dark; 0 means that the file names neither.
  EXPECT_EQ(bare.theme->appearance, 1);
}

TEST(ThemesReading, StylesAndKeywordsComeInTheirFieldsAndWrittenOrder) {
  WorkingDirectory here(kThemeData);
  ReadTheme acid("acid");
  ASSERT_EQ(acid.status, 0);
  const HTheme &theme = *acid.theme;
  EXPECT_EQ(colour(theme.default_style), "#000000");
  EXPECT_EQ(colour(theme.canvas), "#eeeeee");
  EXPECT_EQ(colour(theme.interpolation), "#9E5DFF");
  EXPECT_EQ(theme.number->bold, 1);
  // Here -1 says that the number style does not mention italic, whereas the 0 of line_comment
  // further down is a written false.
  EXPECT_EQ(theme.number->italic, -1);
  EXPECT_EQ(theme.string->bold, -1);
  EXPECT_EQ(theme.block_comment->italic, 1);
  EXPECT_EQ(theme.line_comment->italic, 0);
  EXPECT_EQ(theme.operator_style->underline, 1);
  ASSERT_EQ(theme.keywords_count, 3);
  EXPECT_EQ(colour(theme.keywords[0]), "#bb7977");
  EXPECT_EQ(theme.keywords[0]->bold, 1);
  EXPECT_EQ(theme.keywords[1]->bold, 0);
  EXPECT_EQ(colour(theme.keywords[2]), "#0080c0");
  EXPECT_EQ(theme.keywords[2]->bold, -1);
}

TEST(ThemesReading, NameCategoriesAndEngineGlobals) {
  WorkingDirectory here(kThemeData);
  ReadTheme night("nightfall");
  ASSERT_EQ(night.status, 0);
  EXPECT_STREQ(night.theme->name, "Nightfall Custom");
  EXPECT_STREQ(night.theme->desc, "Dark by html");
  EXPECT_EQ(night.theme->appearance, 1) << "the last of light and dark wins";
  EXPECT_EQ(night.theme->keywords_count, 0);
  // The pointer tells an empty list from no list: both have a count of 0, but plain_style below,
  // which has no Keywords, gives null.
  EXPECT_NE(night.theme->keywords, nullptr) << "an empty Keywords list gives an empty array";
  EXPECT_EQ(night.theme->default_style, nullptr);

  ReadTheme plain(kThemeFiles + "/plain_style");
  ASSERT_EQ(plain.status, 0);
  EXPECT_STREQ(plain.theme->name, "plain_style");
  EXPECT_EQ(plain.theme->appearance, 0);
  EXPECT_EQ(plain.theme->number->bold, 0);
  EXPECT_EQ(plain.theme->number->color, nullptr);
  EXPECT_EQ(plain.theme->keywords_count, 0);
  EXPECT_EQ(plain.theme->keywords, nullptr);
}

// Lua promises no order when a table is walked, so the order of the array has to come from the
// keys. Without that, a keyword class could change its style from one run to the next.
TEST(ThemesReading, KeywordTablesAreReadInKeyOrder) {
  ReadTheme ordered(kThemeFiles + "/keyword_order.theme");
  ASSERT_EQ(ordered.status, 0);
  ASSERT_EQ(ordered.theme->keywords_count, 3);
  EXPECT_EQ(colour(ordered.theme->keywords[0]), "#111111");
  EXPECT_EQ(colour(ordered.theme->keywords[1]), "#222222");
  EXPECT_EQ(colour(ordered.theme->keywords[2]), "#333333");
}

TEST(ThemesReading, MissingDescriptionReadsAsNull) {
  WorkingDirectory here(kThemeData);
  ReadTheme theme("no_description");
  ASSERT_EQ(theme.status, 0);
  // Null is kept apart from an empty description, which a file can also hold.
  EXPECT_EQ(theme.theme->desc, nullptr);
  EXPECT_EQ(theme.theme->appearance, 2);
}

TEST(ThemesReading, FolderFlagsFollowWhereTheFileLies) {
  WorkingDirectory here(kThemeData);
  ReadTheme outside(kThemeFiles + "/plain_style");
  ASSERT_EQ(outside.status, 0);
  EXPECT_EQ(outside.theme->standard, 0);
  EXPECT_EQ(outside.theme->base16, 0);
  ReadTheme ocean("base16/ocean");
  ASSERT_EQ(ocean.status, 0);
  // Only the appearance is checked here; the flags of this theme are checked after highlight_init
  // has named the data folder.
  EXPECT_EQ(ocean.theme->appearance, 2);
}

TEST(ThemesReading, NotFoundGivesStatusOneAndTheReleaseFunctionAllTheSame) {
  WorkingDirectory here(kThemeData);
  sorvane::platform::log::MemorySink sink;
  // "ocean" is missing although "base16/ocean" can be read: a bare name is not searched for in
  // subfolders. An empty name counts as not found as well.
  for (const char *argument : {"no-such-theme", "/no/such/file.theme", "ocean", ""}) {
    ReadTheme missing(argument);
    EXPECT_EQ(missing.status, 1) << argument;
    EXPECT_EQ(missing.theme, nullptr) << argument;
    ASSERT_NE(missing.release, nullptr) << argument;
  }
  EXPECT_TRUE(sink.records().empty()) << "a theme that is not found is not logged";
}

// The two files differ only in their description, which shows the one that was read. "acid" leads
// to themes/acid.theme, while the slash in "./acid" makes it a path and so reaches the file beside
// the themes folder.
TEST(ThemesReading, BareNameIsNeverTakenFromTheWorkingDirectory) {
  ScratchFolder scratch;
  scratch.write("acid", "Description = 'from the working directory'\n");
  scratch.write("themes/acid.theme", "Description = 'from the themes folder'\n");
  WorkingDirectory here(scratch.path());
  ReadTheme theme("acid");
  ASSERT_EQ(theme.status, 0);
  EXPECT_STREQ(theme.theme->desc, "from the themes folder");
  ReadTheme by_path("./acid");
  ASSERT_EQ(by_path.status, 0);
  EXPECT_STREQ(by_path.theme->desc, "from the working directory");
  EXPECT_STREQ(by_path.theme->name, "acid");
}

TEST(ThemesReading, FilesThatFailOrHoldWrongKindsGiveStatusOneWithTheParseLine) {
  sorvane::platform::log::MemorySink sink;
  const std::string broken = std::filesystem::canonical(kThemeData + "/themes/broken.theme").string();
  // The last path is a folder: it exists, so it ends as a file that cannot be parsed, with a log
  // line, and not as a theme that was not found.
  for (const std::string &path : {kThemeData + "/themes/broken.theme", kThemeFiles + "/wrong_kinds.theme",
                                 kThemeFiles + "/wrong_colour.theme", kThemeData + "/themes"}) {
    // Emptied in each round, so that the count of one below belongs to this path alone.
    sink.clear();
    ReadTheme theme(path);
    EXPECT_EQ(theme.status, 1) << path;
    EXPECT_EQ(theme.theme, nullptr) << path;
    const auto records = sink.records();
    // An ASSERT, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(records.size(), 1u) << path;
    const auto &record = records.front();
    EXPECT_EQ(record.level, sorvane::platform::log::Level::error);
    // rfind with position 0 can match only at the very start, so this is a "starts with" test.
    EXPECT_EQ(record.message.rfind("Unable to parse lua file '", 0), 0u) << record.message;
    EXPECT_EQ(record.message.substr(record.message.size() - 2), ".'") << record.message;
  }
}

TEST(ThemesReading, ThemeScriptsCannotReachTheSystemOrRunForever) {
  // A marker left by an earlier run would fail the check after the loop even if no script had run
  // a command this time.
  std::filesystem::remove("/tmp/sorvane-theme-ran");
  for (const char *name : {"runs_command.theme", "reads_file.theme", "loops.theme", "eats_memory.theme"}) {
    const auto started = std::chrono::steady_clock::now();
    ReadTheme theme(kThemeFiles + "/" + name);
    EXPECT_EQ(theme.status, 1) << name;
    // The reading is over once the constructor returns, so this is the time the script was given.
    // The limit is wide, to keep a slow machine from failing the test.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/sorvane-theme-ran"));
  ReadTheme bytecode(kThemeFiles + "/loads_bytecode.theme");
  // Unlike the four scripts above, this one reads as a theme, and the name it sets tells how its
  // attempt ended.
  ASSERT_EQ(bytecode.status, 0);
  EXPECT_STREQ(bytecode.theme->name, "refused");
}

TEST(ThemesReading, CallbackVariantHandsOverTheRecordAndStatusOnce) {
  struct Seen {
    int calls = 0;
    int status = -1;
    std::string name;
  } seen;
  // A lambda without captures, since only such a one converts to a plain C function pointer; the
  // results travel through the context pointer instead.
  auto callback = [](void *context, HTheme *theme, int status) {
    auto *record = static_cast<Seen *>(context);
    ++record->calls;
    record->status = status;
    // The name is copied during the call, so nothing here depends on how long the record lives.
    // For a missing theme the pointer is null and the earlier name stays.
    if (theme != nullptr) record->name = theme->name;
  };
  EXPECT_EQ(highlight_get_theme((kThemeFiles + "/plain_style").c_str(), &seen, callback), 0);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.status, 0);
  EXPECT_EQ(seen.name, "plain_style");
  EXPECT_EQ(highlight_get_theme("no-such-theme", &seen, callback), 1);
  // The count goes from 1 to 2: the callback runs once for a missing theme too, and its status
  // equals the returned value.
  EXPECT_EQ(seen.calls, 2);
  EXPECT_EQ(seen.status, 1);
}

TEST(ThemesReading, ThemesOfTheDataFolderAreStandardAndBase16OnesBoth) {
  ScratchFolder home;
  ::setenv("HOME", home.path().c_str(), 1);
  ::unsetenv("HIGHLIGHT_DATADIR");
  // HOME now points at an empty folder, to keep a user's own themes out. The environment and the
  // data folder belong to the whole process, so tests that run later in it start from this state.
  highlight_init(kThemeData.c_str());
  ScratchFolder elsewhere;
  // The working directory has no themes folder, so the names below can be found only through the
  // search folders.
  WorkingDirectory here(elsewhere.path());
  ReadTheme acid("acid");
  ASSERT_EQ(acid.status, 0);
  EXPECT_STREQ(acid.theme->desc, "Acid test") << "the first search folder wins over the system's acid";
  EXPECT_EQ(acid.theme->standard, 1);
  EXPECT_EQ(acid.theme->base16, 0);
  ReadTheme ocean("base16/ocean");
  ASSERT_EQ(ocean.status, 0);
  EXPECT_EQ(ocean.theme->standard, 1);
  EXPECT_EQ(ocean.theme->base16, 1);
  ReadTheme outside(kThemeFiles + "/plain_style");
  ASSERT_EQ(outside.status, 0);
  EXPECT_EQ(outside.theme->standard, 0);
}

// Three or six hex digits and known colour names pass with their case kept, so "#A0b1C2" comes
// back unchanged. Four digits, a leading space or text after the colour refuse the whole value;
// nothing is trimmed to fit. The long case would close a style element if it were copied into a
// page.
TEST(ThemesReading, OnlyColoursReadAsColours) {
  struct Case {
    const char *written, *read;
  };
  ScratchFolder scratch;
  for (const Case &c : {Case{"#abc", "#abc"}, Case{"#A0b1C2", "#A0b1C2"}, Case{"RebeccaPurple", "RebeccaPurple"},
                        Case{"red", "red"}, Case{"#fff;}</style><script>alert(1)</script><style>", "<none>"},
                        Case{"red;}", "<none>"}, Case{"#abcd", "<none>"}, Case{"#12345g", "<none>"},
                        Case{" #123456", "<none>"}, Case{"rgb(1, 2, 3)", "<none>"}, Case{"notacolour", "<none>"},
                        Case{"", "<none>"}}) {
    SCOPED_TRACE(c.written);
    // Lua's long brackets take the text as it stands, without escapes, so each case reaches the
    // reader exactly as written.
    scratch.write("colours.theme", std::string("Canvas = { Colour = [[") + c.written + "]], Bold = true }\n" +
                                       "Keywords = { { Colour = [[" + c.written + "]] } }\n");
    ReadTheme theme(scratch.file("colours.theme"));
    ASSERT_EQ(theme.status, 0);
    EXPECT_EQ(colour(theme.theme->canvas), c.read);
    // A refused colour costs the style only its colour: the style is still there and keeps its
    // bold.
    EXPECT_EQ(theme.theme->canvas->bold, 1);
    ASSERT_EQ(theme.theme->keywords_count, 1);
    EXPECT_EQ(colour(theme.theme->keywords[0]), c.read);
  }
}
