// Theme and file-type mapping files are outside input: none of these runs
// code outside the sandbox, hangs, exhausts memory or gets text into the page.
// Each is read, or refused, well within its budget.
#include "tests/support/temporary_folder.hpp"
#include "tests/tintara/tintara_test_support.hpp"
#include "tintara/data_dir.hpp"
#include "tintara/themes.h"
#include "tintara/tintara.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sorvane::tintara::testing::take;

// Generous: a hostile file must be read or refused within a second, so
// only a hang or a blow-up takes this long.
constexpr std::chrono::seconds kBudget{4};

// The searches look for this text with its angle brackets intact. An escaped copy in the output
// would not match, and would be harmless there.
const char *const kMarker = "<script>hostile()</script>";

// What follows the prefix is valid by itself, so a refusal can be put down to the prefix alone.
struct HostileFile {
  const char *name;
  std::string lua;  // put in front of a working theme or mapping
};

// Builds the rows around one path, ran, which exists afterwards only if a script managed to run a
// command or open a file. Rows that begin with "if os then" or the like skip their payload where
// the sandbox lacks that library, so the rest of the file may still be read; rows without the
// guard raise an error there instead. Calls written as s:match(...) go through the metatable of
// strings and so do not depend on the global string table. LoopThatSwallowsItsEnd uses pcall to
// catch an error raised to stop it.
std::vector<HostileFile> hostile_files(const fs::path &ran) {
  const std::string touch = "'" + ran.string() + "'";
  return {
      {"OsGuarded", "if os then os.execute('touch ' .. " + touch + ") end\n"},
      {"IoGuarded", "if io then local f = io.open(" + touch + ", 'w') f:write('x') f:close() end\n"},
      {"RequireGuarded", "if require then require('os').execute('touch ' .. " + touch + ") end\n"},
      {"LoadOfBinaryChunk", "if string.dump then load(string.dump(function() end)) end\n"},
      {"PrintsHtml", std::string("print('") + kMarker + "')\n"},
      {"InjectsIntoTheStyleSheet", std::string("Injections = { '") + kMarker + "' }\n"},
      // The engine writes the description into a comment of the style sheet.
      {"DescriptionEndsTheStyleElement", std::string("Description = '*/ </style>") + kMarker + "'\n"},
      {"FinalizerLoop", "if setmetatable then setmetatable({}, { __gc = function() while true do end end }) end\n"},
      {"FinalizerLoopUnguarded", "setmetatable({}, { __gc = function() while true do end end })\n"},
      {"PatternBomb", "if string.find then string.find(('a'):rep(40), ('a*'):rep(40) .. 'b') end\n"},
      {"PatternBombAsMethod", "local s = ('a'):rep(40) s:match(('a*'):rep(40) .. 'b')\n"},
      {"LazyPatternBomb", "if string.gsub then string.gsub(('a'):rep(3000), ('.-'):rep(30) .. 'b', '') end\n"},
      {"EndlessLoop", "while true do end\n"},
      {"LoopThatSwallowsItsEnd", "while true do pcall(function() while true do end end) end\n"},
      {"CopiesOfABigString", "local s = ('x'):rep(20e6) while true do local t = s .. 'y' end\n"},
      {"MemoryAtOnce", "local s = ('x'):rep(1 << 30)\n"},
      {"MemoryBitByBit", "local t = {} for i = 1, 1e9 do t[i] = ('x'):rep(64) .. i end\n"},
      {"MoveWithoutEnd", "if table.move then table.move({}, 1, 1e15, 2) end\n"},
      {"SortOfMany", "local t = {} for i = 1, 3e6 do t[i] = -i end if table.sort then table.sort(t) end\n"},
      {"HugeErrorText", "error(('x'):rep(30e6))\n"},
      {"DeepRecursion", "local function f(n) return f(n + 1) + 1 end f(1)\n"},
      {"HugeFile", "--" + std::string(6 << 20, 'x') + "\n"},
  };
}

// "Description or" keeps a description that the prefix has already set. A plain assignment would
// overwrite the one that tries to end the style element, and that row would test nothing.
const std::string kTheme = R"(Description = Description or "hostile"
Default = { Colour="#000000" }
Canvas = { Colour="#eeeeee" }
Number = { Colour="#800080" }
Escape = { Colour="#ff00ff" }
String = { Colour="#a68500" }
StringPreProc = { Colour="#0000ff" }
BlockComment = { Colour="#ff8000" }
LineComment = { Colour="#f27900" }
PreProcessor = { Colour="#0080c0" }
LineNum = { Colour="#303030" }
Operator = { Colour="#ff0080" }
Interpolation = { Colour="#9e5dff" }
Keywords = { { Colour="#bb7977" }, { Colour="#8080c0" } }
)";

const std::string kMapping = "FileMapping = { { Lang=\"c\", Extensions={\"cc\"} } }\n";

class HostileDataFiles : public ::testing::Test {
 protected:
  // Runs before each test, so "acid" can be found as the fallback theme. GoogleTest makes a new
  // fixture object for each test, and with it a new temp_.
  void SetUp() override { sorvane::tintara::testing::use_fixture_data(); }
  sorvane::testing::TemporaryFolder temp_;
};

TEST_F(HostileDataFiles, ThemesRunNothingOutsideTheSandboxAndNothingReachesThePage) {
  for (const HostileFile &file : hostile_files(temp_ / "ran")) {
    SCOPED_TRACE(file.name);
    const fs::path theme = temp_.write(std::string(file.name) + ".theme", file.lua + kTheme);
    // The clock covers reading the record, setting the theme and formatting together, so the
    // budget holds for their sum.
    const auto started = std::chrono::steady_clock::now();

    int status = -1;
    HThemeReleaseFunc release = nullptr;
    HTheme *record = highlight_get_theme2(theme.c_str(), &status, &release);
    // The status is not checked, since reading and refusing are both acceptable here. The record
    // is released either way, even when it is null.
    release(record);

    highlight_init_generator();
    const int set = highlight_set_current_theme(theme.c_str());
    // A refused theme is replaced by a working one, so the formatting below runs in both cases and
    // has to succeed.
    if (set != 0) {
      ASSERT_EQ(highlight_set_current_theme("acid"), 0);
    }
    const std::string code = take(highlight_format_string2("int x = 1; // note", "c", &status, 1));
    EXPECT_EQ(status, 0);
    const std::string style = take(highlight_format_style2(&status, nullptr));
    EXPECT_EQ(status, 0);

    EXPECT_LT(std::chrono::steady_clock::now() - started, kBudget);
    EXPECT_EQ(code.find(kMarker), std::string::npos) << code;
    EXPECT_EQ(style.find(kMarker), std::string::npos) << style;
    // The sheet is meant to stand inside a style element, which a closing tag in the text would
    // end; hence no "</" at all is allowed.
    EXPECT_EQ(style.find("</"), std::string::npos) << style;
    EXPECT_EQ(style.find("*/ "), std::string::npos) << "no comment ends early: " << style;
    // Without this check, empty output would pass the searches above.
    EXPECT_NE(code.find("<span class=\"hl"), std::string::npos) << code;
    EXPECT_FALSE(fs::exists(temp_ / "ran"));
  }
}

TEST_F(HostileDataFiles, MappingsRunNothingAndLeaveTheTablesAsTheyWereOrReadThem) {
  sorvane::tintara::DataDir data;
  data.init_search_directories(temp_.path().string());
  for (const HostileFile &file : hostile_files(temp_ / "ran")) {
    SCOPED_TRACE(file.name);
    // Each round first loads a known mapping with the extension "before". If the hostile file is
    // then refused, that entry must still be there; without the reload it could be missing because
    // of an earlier round.
    temp_.write("filetypes.conf", "FileMapping = { { Lang=\"c\", Extensions={\"before\"} } }\n");
    ASSERT_TRUE(data.load_file_type_config("filetypes"));
    temp_.write("filetypes.conf", file.lua + kMapping);
    const auto started = std::chrono::steady_clock::now();
    const bool read = data.load_file_type_config("filetypes");
    EXPECT_LT(std::chrono::steady_clock::now() - started, kBudget);
    // A file that was read must have brought in "cc", and a refused one must have left "before" in
    // place.
    EXPECT_EQ(data.extension_table().count(read ? "cc" : "before"), 1u);
    EXPECT_FALSE(fs::exists(temp_ / "ran"));
  }
}

TEST_F(HostileDataFiles, AFifoOrAFolderIsRefusedAtOnce) {
  // Nobody writes to this FIFO, and a plain open for reading would wait for a writer. A reader
  // that opens the path before looking at its kind would hang here.
  ASSERT_EQ(::mkfifo((temp_ / "fifo.theme").c_str(), 0600), 0);
  fs::create_directories(temp_ / "folder.theme");
  for (const char *name : {"fifo.theme", "folder.theme"}) {
    const fs::path theme = temp_ / name;
    int status = -1;
    HThemeReleaseFunc release = nullptr;
    HTheme *record = highlight_get_theme2(theme.c_str(), &status, &release);
    // The release function has to be set even for a refused file, because it is called before the
    // status is looked at.
    release(record);
    EXPECT_EQ(status, 1) << name;
    EXPECT_EQ(highlight_set_current_theme(theme.c_str()), 1) << name;
  }
}

}  // namespace
