/*
 * Checks how the themes of a folder are listed: order, names, flags, skipped files and the status
 * for an empty folder. Most tests enter a folder with WorkingDirectory and then make a Listing,
 * which calls highlight_list_themes2 at once and releases the result when it goes out of scope.
 * The working directory, and the log sink where one is used, must therefore exist before the
 * Listing. The last test calls highlight_init instead and finds the themes through the search
 * folders.
 */
#include "tintara/themes.h"
#include "tintara/tintara.h"

#include "platform/log/log.hpp"
#include "themes_test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace sorvane::tintara::testing;

namespace {

// The start values are ones that the call should never leave behind: a list pointer of 1 and
// counts of -1. A null list or a count of 0 seen in a test was thus written by the call. They are
// in place before the constructor's body runs, although they are declared below it.
struct Listing {
  Listing() { status = highlight_list_themes2(&list, &count, &release); }
  // Runs for failed listings too, so the call must hand back a release function whatever its
  // status, and that function must accept a null list with count 0.
  ~Listing() { release(list, count); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (int index = 0; index < count; ++index) out.push_back(list[index]->name);
    return out;
  }
  HThemeInfo **list = reinterpret_cast<HThemeInfo **>(1);
  int count = -1;
  int status = -1;
  HThemeInfoListReleaseFunc release = nullptr;
};

}  // namespace

TEST(ThemesListing, EntriesInPathOrderWithNamesBelowTheThemesFolder) {
  WorkingDirectory here(kThemeData);
  sorvane::platform::log::MemorySink sink;
  Listing listing;
  // Stops here on failure, because the lines below index into the list.
  ASSERT_EQ(listing.status, 0);
  // broken and no_description fail and are left out; the hidden file is skipped.
  EXPECT_EQ(listing.names(), (std::vector<std::string>{"acid", "base16/ocean", "nightfall"}));
  // Sorting is by path, so the subfolder base16 falls between acid and nightfall, and ocean has
  // index 1.
  const HThemeInfo &ocean = *listing.list[1];
  EXPECT_STREQ(ocean.desc, "Base16 Ocean");
  EXPECT_STREQ(ocean.path, "themes/base16/ocean.theme");
  EXPECT_EQ(ocean.base16, 1);
  EXPECT_EQ(ocean.appearance, 2);
  const HThemeInfo &nightfall = *listing.list[2];
  EXPECT_EQ(nightfall.base16, 0);
  EXPECT_EQ(nightfall.appearance, 1);
  EXPECT_STREQ(listing.list[0]->name, "acid") << "the name comes from the path, not from Name";

  std::vector<std::string> failures;
  // Other messages may be logged as well, so only the read failures are gathered. They arrive in
  // path order, broken before no_description.
  for (const auto &message : sink.messages("libtintara")) {
    if (message.rfind("Failed to read '", 0) == 0) failures.push_back(message);
  }
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("themes/broken.theme"), std::string::npos);
  EXPECT_NE(failures[1].find("themes/no_description.theme"), std::string::npos);
}

TEST(ThemesListing, EveryListedNameReadsBackTheSameFile) {
  WorkingDirectory here(kThemeData);
  Listing listing;
  ASSERT_EQ(listing.status, 0);
  for (int index = 0; index < listing.count; ++index) {
    int status = -1;
    HThemeReleaseFunc release = nullptr;
    HTheme *theme = highlight_get_theme2(listing.list[index]->name, &status, &release);
    ASSERT_EQ(status, 0) << listing.list[index]->name;
    // The listing gives a path relative to the working directory, while reading gives the resolved
    // one, so the first is made canonical before they are compared.
    EXPECT_EQ(std::string(theme->path), std::filesystem::canonical(listing.list[index]->path).string());
    release(theme);
  }
}

TEST(ThemesListing, EmptyOrMissingThemesFolderGivesStatusOne) {
  ScratchFolder scratch;
  std::filesystem::create_directories(scratch.file("empty/themes"));
  // The empty name stands for the scratch folder itself, which has no themes folder, and "empty"
  // has one without files. Both give the same status and message.
  for (const char *folder : {"", "empty"}) {
    WorkingDirectory here(scratch.file(folder));
    sorvane::platform::log::MemorySink sink;
    Listing listing;
    EXPECT_EQ(listing.status, 1);
    EXPECT_EQ(listing.list, nullptr);
    EXPECT_EQ(listing.count, 0);
    EXPECT_EQ(sink.messages("libtintara"), std::vector<std::string>{"Could not access directory themes/*.theme."});
  }
}

// Unlike an empty folder, this one has files to try, so the status is 0 and the list is an empty
// array, not null. The first file lacks a description and the second has a number among its
// categories.
TEST(ThemesListing, FolderWhoseEveryFileFailsGivesAnEmptyListAndStatusZero) {
  ScratchFolder scratch;
  scratch.write("themes/a.theme", "Name = 'no description'\n");
  scratch.write("themes/b.theme", "Description = 'x'\nCategories = { 3 }\n");
  WorkingDirectory here(scratch.path());
  Listing listing;
  EXPECT_EQ(listing.status, 0);
  EXPECT_EQ(listing.count, 0);
  EXPECT_NE(listing.list, nullptr);
}

TEST(ThemesListing, LinksToFoldersAreNotFollowed) {
  ScratchFolder scratch;
  scratch.write("themes/one.theme", "Description = 'one'\n");
  // The target is relative to the link, so themes/loop leads back to the scratch folder. Following
  // it would enter themes again and again.
  std::filesystem::create_directory_symlink("..", scratch.file("themes/loop"));
  std::filesystem::create_directory_symlink("/usr/share/highlight/themes", scratch.file("themes/system"));
  WorkingDirectory here(scratch.path());
  Listing listing;
  ASSERT_EQ(listing.status, 0);
  EXPECT_EQ(listing.names(), std::vector<std::string>{"one"});
}

TEST(ThemesListing, CallbackVariantAndReleaseOfEmptyLists) {
  WorkingDirectory here(kThemeData);
  struct Seen {
    int calls = 0;
    int count = -1;
    int status = -1;
  } seen;
  // The lambda captures nothing, so it can be passed as a plain function pointer; its results
  // travel through the context pointer.
  const int status = highlight_list_themes(&seen, [](void *context, HThemeInfo **, int count, int status) {
    auto *record = static_cast<Seen *>(context);
    ++record->calls;
    record->count = count;
    record->status = status;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.count, 3);
  Listing listing;
  // This call comes on top of the one in the destructor, which still has to release the real list
  // afterwards.
  listing.release(nullptr, 0);  // a NULL list with count 0 frees nothing else
}

// HOME points to an empty folder and the data variable is unset before highlight_init, so the
// machine's own settings cannot supply a themes folder. Nothing here undoes that call, and the
// tests above rely on the working directory, so this one belongs at the end.
TEST(ThemesListing, ListsTheThemesFolderOfTheFirstSearchFolderThatHasOne) {
  ScratchFolder home;
  ::setenv("HOME", home.path().c_str(), 1);
  ::unsetenv("HIGHLIGHT_DATADIR");
  highlight_init(kThemeData.c_str());
  ScratchFolder elsewhere;
  WorkingDirectory here(elsewhere.path());
  Listing listing;
  ASSERT_EQ(listing.status, 0);
  EXPECT_EQ(listing.names(), (std::vector<std::string>{"acid", "base16/ocean", "nightfall"}));
  // Themes found through a search folder have absolute paths, unlike the "themes/..." paths of the
  // first test.
  const std::string folder = std::filesystem::canonical(kThemeData).string() + "/themes/";
  EXPECT_EQ(std::string(listing.list[1]->path), folder + "base16/ocean.theme");
}
