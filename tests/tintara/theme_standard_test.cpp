// A data folder whose themes folder is a link to the engine's themes (as the
// application's own data folder is): its themes are standard themes. A test
// program of its own, so that this folder is the first one searched.
#include "tests/support/temporary_folder.hpp"
#include "tests/tintara/tintara_test_support.hpp"
#include "tintara/themes.h"
#include "tintara/tintara.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(StandardThemes, ThemesOfALinkedThemesFolderAreStandard) {
  sorvane::testing::TemporaryFolder data;
  fs::create_directory_symlink("/usr/share/highlight/themes", data / "themes");
  highlight_init(data.path().c_str());

  int status = -1;
  HThemeReleaseFunc release = nullptr;
  HTheme *theme = highlight_get_theme2("acid", &status, &release);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(theme->standard, 1);
  EXPECT_EQ(theme->base16, 0);
  EXPECT_STREQ(theme->path, "/usr/share/highlight/themes/acid.theme");
  release(theme);

  const fs::path outside = data.write("acid.theme", "Description = \"copy\"\n");
  theme = highlight_get_theme2(outside.c_str(), &status, &release);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(theme->standard, 0);
  release(theme);
}

}  // namespace
