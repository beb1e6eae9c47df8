/*
 * Checks that a bundle opens only on an existing folder, that resources are looked up by plain
 * name inside its Resources folder, and that the main bundle is the folder of the running program.
 */
#include "platform/bundle/bundle.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gtest/gtest.h>

namespace sorvane::platform {
namespace {

namespace fs = std::filesystem;

TEST(Bundle, OpensExistingFoldersOnly) {
  testing::TemporaryFolder folder;
  const fs::path file = folder.write("file.txt", "x");
  EXPECT_FALSE(Bundle::open(folder / "missing").has_value());
  EXPECT_FALSE(Bundle::open(file).has_value());
  // An empty path must not come to mean the current folder.
  EXPECT_FALSE(Bundle::open("").has_value());
  const auto opened = Bundle::open(folder.path().string() + "/");
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(opened->bundlePath(), folder.path()) << "a trailing / does not stay";
}

TEST(Bundle, ResourceNamesAreNamesNotPaths) {
  testing::TemporaryFolder folder;
  folder.write("Resources/a.css", "a");
  folder.write("secret", "s");
  const auto bundle = Bundle::open(folder.path());
  ASSERT_TRUE(bundle.has_value());
  EXPECT_EQ(bundle->pathForResource("a", "css"), folder / "Resources" / "a.css");
  // The file does exist one level above Resources, so the empty result shows that the name was
  // refused, not that nothing was found.
  EXPECT_FALSE(bundle->pathForResource("../secret", "").has_value());
  EXPECT_FALSE(bundle->pathForResource("", "css").has_value());
}

TEST(Bundle, MainBundleIsTheFolderOfTheProgram) {
  EXPECT_EQ(Bundle::main().bundlePath(), fs::read_symlink("/proc/self/exe").parent_path());
  EXPECT_FALSE(Bundle::withIdentifier("org.example.unknown").has_value());
}

}  // namespace
}  // namespace sorvane::platform
