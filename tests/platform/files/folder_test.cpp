/*
 * Checks when a path counts as a folder, with links followed or refused, and that canonical paths
 * are given for existing entries only. Both tests build a real directory and a link to it in a
 * temporary folder of their own.
 */
#include "platform/files/canonical_path.hpp"
#include "platform/files/folder.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using sorvane::platform::canonical_path;
using sorvane::platform::FolderLinks;
using sorvane::platform::is_folder;
using sorvane::testing::TemporaryFolder;

TEST(Folder, ALinkToAFolderCountsOnlyWhenLinksAreFollowed) {
  TemporaryFolder folder;
  fs::create_directories(folder / "real");
  fs::create_directory_symlink(folder / "real", folder / "link");
  const auto file = folder.write("file", "x");
  const struct {
    fs::path path;
    bool followed, refused;
  } cases[] = {
      {folder / "real", true, true}, {folder / "link", true, false}, {file, false, false},
      {folder / "missing", false, false}, {"", false, false},
  };
  for (const auto &c : cases) {
    // The row for "link" is the one where the two calls differ: true when links are followed,
    // false with refuse.
    EXPECT_EQ(is_folder(c.path), c.followed) << c.path;
    EXPECT_EQ(is_folder(c.path, FolderLinks::refuse), c.refused) << c.path;
  }
}

TEST(Folder, CanonicalPathResolvesLinksAndDotsOfExistingEntriesOnly) {
  TemporaryFolder folder;
  fs::create_directories(folder / "real");
  fs::create_directory_symlink(folder / "real", folder / "link");
  // The expected path goes through fs::canonical too, as the temporary folder's own path may
  // contain links.
  const std::string real = fs::canonical(folder / "real").string();
  EXPECT_EQ(canonical_path(folder / "link"), real);
  EXPECT_EQ(canonical_path(folder / "real" / ".." / "link" / "."), real);
  EXPECT_EQ(canonical_path(folder / "link" / "missing"), std::nullopt);
}

}  // namespace
