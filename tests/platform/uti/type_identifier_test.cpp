/*
 * Checks how a path is given its type identifier and how the Markdown source inside a text bundle
 * is chosen. The folders and files are made on disk because the answer depends on what the entry
 * is, not on its name alone.
 */
#include "platform/uti/text_bundle.hpp"
#include "platform/uti/type_identifier.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gtest/gtest.h>

namespace {

using sorvane::platform::type_identifier;

TEST(TypeIdentifier, TextBundlesAreFoldersNamedTextbundleInAnyCase) {
  sorvane::testing::TemporaryFolder folder;
  std::filesystem::create_directories(folder / "trip.textbundle");
  std::filesystem::create_directories(folder / "Trip.TextBundle");
  std::filesystem::create_directories(folder / "plain");
  folder.write("file.textbundle", "not a folder");
  EXPECT_EQ(type_identifier(folder / "trip.textbundle"), "org.textbundle.package");
  EXPECT_EQ(type_identifier(folder / "Trip.TextBundle"), "org.textbundle.package");
  EXPECT_EQ(type_identifier(folder / "plain"), "public.folder");
  // The suffix is not enough: a regular file of that name is plain data.
  EXPECT_EQ(type_identifier(folder / "file.textbundle"), "public.data");
  // A path that does not exist gets no identifier, whatever its suffix.
  EXPECT_EQ(type_identifier(folder / "missing.textbundle"), std::nullopt);
}

TEST(TypeIdentifier, ATextBundlesMarkdownIsTextMdBeforeTextMarkdown) {
  sorvane::testing::TemporaryFolder folder;
  folder.write("both.textbundle/text.md", "");
  folder.write("both.textbundle/text.markdown", "");
  folder.write("long.textbundle/text.markdown", "");
  std::filesystem::create_directories(folder / "empty.textbundle");
  using sorvane::platform::text_bundle_source;
  EXPECT_EQ(text_bundle_source(folder / "both.textbundle"), folder / "both.textbundle" / "text.md");
  EXPECT_EQ(text_bundle_source(folder / "long.textbundle"), folder / "long.textbundle" / "text.markdown");
  // With neither file present the answer is still a path, text.markdown, so a caller cannot take
  // the result as proof that the file exists.
  EXPECT_EQ(text_bundle_source(folder / "empty.textbundle"), folder / "empty.textbundle" / "text.markdown");
}

}  // namespace
