// The data directory: the search list and the file-type mapping.
#include "tests/support/temporary_folder.hpp"
#include "tests/tintara/tintara_test_support.hpp"
#include "tintara/data_dir.hpp"
#include "tintara/language_aliases.hpp"
#include "tintara/tintara.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using sorvane::tintara::testing::fixture;

long occurrences(const std::vector<std::string> &list, const std::string &item) {
  return std::count(list.begin(), list.end(), item);
}

// Gives one folder in four spellings: plain, with a closing slash, through a symbolic link and
// with a dot-dot step. highlight_init works on the shared data_dir(), whose list may already hold
// folders of other tests in the same process, so entries are counted instead of comparing the
// whole list.
TEST(SearchList, InitStoresTheResolvedFolderOnceWithOneSlash) {
  sorvane::testing::TemporaryFolder temp;
  fs::create_directories(temp / "real");
  fs::create_directory_symlink(temp / "real", temp / "link");
  const std::string resolved = fs::canonical(temp / "real").string() + "/";

  for (const std::string &given : {(temp / "real").string(), (temp / "real").string() + "/",
                                   (temp / "link").string(), (temp / "real/../real").string()}) {
    highlight_init(given.c_str());
  }
  const auto &dirs = sorvane::tintara::data_dir().search_directories();
  EXPECT_EQ(occurrences(dirs, resolved), 1) << "the list must not grow with every call";
  EXPECT_EQ(occurrences(dirs, "/usr/share/highlight/"), 1);
  for (const std::string &dir : dirs) EXPECT_EQ(dir.find("//"), std::string::npos) << dir;
}

// The variable has to be set before the folders are listed. In the expected order the first folder
// stands ahead of the system's, while the second call only appends its own folder at the end: the
// home, environment and system entries are not repeated. "/second" also shows that a missing
// closing slash is added.
TEST(SearchList, FoldersComeInTheEngineOrder) {
  ::setenv("HIGHLIGHT_DATADIR", "/opt/extra", 1);
  sorvane::tintara::DataDir data;
  data.init_search_directories("/first/");
  data.init_search_directories("/second");
  ::unsetenv("HIGHLIGHT_DATADIR");
  const std::string home = std::string(std::getenv("HOME")) + "/.highlight/";
  const std::vector<std::string> expected{home, "/first/", "/opt/extra/", "/usr/share/highlight/", "/etc/highlight/",
                                          "/second/"};
  EXPECT_EQ(data.search_directories(), expected);
}

// Without init_search_directories there is no folder to try, so the answer is just the subfolder
// for that kind of file plus the name.
TEST(SearchList, EmptyListLooksOnlyAtTheRelativePath) {
  sorvane::tintara::DataDir data;
  EXPECT_EQ(data.theme_path("acid.theme"), "themes/acid.theme");
  EXPECT_EQ(data.lang_path("c.lang"), "langDefs/c.lang");
}

// Both fixture folders are on the list, "data" first, so a file found there hides its namesake in
// "second". Passing true looks in the base16 subfolder of themes. The last line relies on the
// system folder that init_search_directories adds by itself.
TEST(SearchList, FirstFolderThatHoldsAFileWins) {
  sorvane::tintara::DataDir data;
  data.init_search_directories(fixture("data"));
  data.init_search_directories(fixture("second"));
  EXPECT_EQ(data.theme_path("twin.theme"), fixture("data") + "/themes/twin.theme");
  EXPECT_EQ(data.theme_path("only-second.theme"), fixture("second") + "/themes/only-second.theme");
  EXPECT_EQ(data.theme_path("fixture16.theme", true), fixture("data") + "/themes/base16/fixture16.theme");
  EXPECT_EQ(data.lang_path("c.lang"), "/usr/share/highlight/langDefs/c.lang");
}

TEST(FileTypeMapping, ReadsExtensionsAndFirstLinePatterns) {
  sorvane::tintara::DataDir data;
  data.init_search_directories(fixture("data"));
  ASSERT_TRUE(data.load_file_type_config("filetypes"));
  const auto &extensions = data.extension_table();
  EXPECT_EQ(extensions.at("c++"), "c");
  EXPECT_EQ(extensions.at("py"), "python");
  EXPECT_EQ(extensions.at("h"), "c") << "the first language that lists an extension wins";
  // Whole file names do not become extensions.
  EXPECT_EQ(extensions.count("CMakeLists.txt"), 0u);
  const auto &first_lines = data.first_line_table();
  ASSERT_EQ(first_lines.size(), 3u);
  EXPECT_TRUE(std::is_sorted(first_lines.begin(), first_lines.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; }));
}

// A valid mapping is loaded first, so that "cc" leads to "c". Each bad text then replaces the
// file, and that entry must still be there after the load: a failed read may neither clear the
// tables nor leave them half filled.
TEST(FileTypeMapping, BrokenOrHostileMappingLeavesTheTablesAsTheyWere) {
  sorvane::testing::TemporaryFolder temp;
  sorvane::tintara::DataDir data;
  data.init_search_directories(temp.path().string());
  temp.write("filetypes.conf", "FileMapping = { { Lang=\"c\", Extensions={\"cc\"} } }");
  ASSERT_TRUE(data.load_file_type_config("filetypes"));

  // Each entry is the whole text of a mapping file. The two memory cases differ: 1 << 30 asks for
  // one gigabyte in a single call, while the loop grows a table in small steps, so a check on
  // single large requests would not stop it.
  const std::string hostile[] = {
      "FileMapping = { { Lang=\"c\", ",                                      // syntax error
      "while true do end",                                                   // endless loop
      "local s = string.rep('x', 1 << 30)",                                  // memory without end
      "local t = {} for i = 1, 1e9 do t[i] = i end",                         // memory, bit by bit
      "os.execute('touch " + (temp / "ran").string() + "')",                 // no os library
      "io.open('" + (temp / "ran").string() + "', 'w')",                     // no io library
      // No metatables: a metamethod would run (and raise) while the tables are read.
      "FileMapping = setmetatable({}, { __len = function() error('x') end })",
  };
  for (const std::string &text : hostile) {
    temp.write("filetypes.conf", text);
    auto start = std::chrono::steady_clock::now();
    // The result is not looked at. What counts is that the call comes back in time and that the
    // old entry survives.
    data.load_file_type_config("filetypes");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << text;
    EXPECT_EQ(data.extension_table().at("cc"), "c") << text;
  }
  // The os and io texts would each create this file if their library could be reached.
  EXPECT_FALSE(fs::exists(temp / "ran"));
}

// The mapping is read again only when its text changed, whatever its time
// stamp says: a rewrite of the same length keeps the time it is given back.
TEST(FileTypeMapping, ChangedTextIsReadAgainAtTheSameTime) {
  sorvane::testing::TemporaryFolder temp;
  sorvane::tintara::DataDir data;
  data.init_search_directories(temp.path().string());
  const fs::path mapping = temp.write("filetypes.conf", "FileMapping = { { Lang=\"c\", Extensions={\"aa\"} } }");
  const auto written = fs::last_write_time(mapping);
  // All texts have the same length, and the time stamp is put back after each write, so neither
  // size nor time tells them apart. The steps cover unchanged text (aa, aa), a change (bb) and the
  // return to an earlier text (aa).
  for (const char *extension : {"aa", "aa", "bb", "aa"}) {
    temp.write("filetypes.conf", std::string("FileMapping = { { Lang=\"c\", Extensions={\"") + extension + "\"} } }");
    fs::last_write_time(mapping, written);
    ASSERT_TRUE(data.load_file_type_config("filetypes"));
    // One entry means that the new table replaces the old one. If entries were added instead, "bb"
    // would stand beside "aa" and the size would be 2.
    EXPECT_EQ(data.extension_table().size(), 1u);
    EXPECT_EQ(data.extension_table().count(extension), 1u) << extension;
  }
}

TEST(FileTypeMapping, MissingMappingIsReportedAsFailure) {
  sorvane::tintara::DataDir data;
  data.init_search_directories("/nonexistent-tintara-folder");
  // The system's own mapping lies in /etc/highlight, which is on every list.
  EXPECT_EQ(data.load_file_type_config("no-such-mapping"), false);
}

}  // namespace

namespace {

// The application's mapping only adds names: every extension Debian's mapping
// knows leads where it led, and the alias table's names are not claimed.
TEST(FileMapping, ApplicationMappingKeepsEveryNameDebianDecides) {
  // Two separate DataDir objects keep the two mappings apart, so both tables can be compared after
  // loading.
  sorvane::tintara::DataDir debian;
  debian.init_search_directories("/etc/highlight/");
  ASSERT_TRUE(debian.load_file_type_config("filetypes"));
  sorvane::tintara::DataDir application;
  application.init_search_directories(std::string(SORVANE_APP_DIR) + "/Contents/Resources/highlight/");
  ASSERT_TRUE(application.load_file_type_config("filetypes"));

  // The application's list also ends with the system folders, so if its own mapping were not
  // found, Debian's would be loaded in its place and the comparisons below would hold trivially. A
  // strictly larger table rules that out.
  ASSERT_GT(application.extension_table().size(), debian.extension_table().size());
  for (const auto &[extension, syntax] : debian.extension_table()) {
    EXPECT_EQ(application.extension_table().at(extension), syntax) << extension;
  }
  // The first-line patterns must be equal in full: unlike extensions, none may be added.
  EXPECT_EQ(application.first_line_table(), debian.first_line_table());
  for (const auto &[alias, syntax] : sorvane::tintara::kLanguageAliases) {
    const std::string name(alias);
    // A key is in a table once or not at all, so equal counts mean that the application lists an
    // alias exactly where Debian does.
    EXPECT_EQ(application.extension_table().count(name), debian.extension_table().count(name)) << name;
  }
  EXPECT_EQ(application.extension_table().at("rust"), "rs");
  EXPECT_EQ(application.extension_table().count("python"), 0u) << "a definition's own name decides already";
}

}  // namespace
