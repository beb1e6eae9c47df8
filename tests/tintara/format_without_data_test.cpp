// Formatting before any highlight_init: the search list is empty, so language
// files are looked up only under their relative path from the current folder.
// Its own program, so that no other test has filled the search list.
#include "platform/log/log.hpp"
#include "tests/support/temporary_folder.hpp"
#include "tintara/data_dir.hpp"
#include "tintara/tintara.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(FormatWithoutData, DefinitionsComeFromTheCurrentFolderOnly) {
  ASSERT_TRUE(sorvane::tintara::data_dir().search_directories().empty());
  sorvane::testing::TemporaryFolder temp;
  const fs::path previous = fs::current_path();
  fs::current_path(temp.path());

  sorvane::platform::log::MemorySink sink;
  int status = -1;
  char *html = highlight_format_string2("x", "nosuch", &status, 1);
  EXPECT_EQ(html, nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(sink.messages("libtintara").back(), "Unknown source file extension nosuch");

  fs::create_directories(temp / "langDefs");
  fs::copy_file("/usr/share/highlight/langDefs/txt.lang", temp / "langDefs/txt.lang");
  html = highlight_format_string2("x < y", "nosuch", &status, 1);
  EXPECT_EQ(status, 0);
  ASSERT_NE(html, nullptr);
  EXPECT_NE(std::string(html).find("x &lt; y"), std::string::npos) << html;
  std::free(html);
  fs::current_path(previous);
}

}  // namespace
