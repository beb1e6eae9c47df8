/*
 * Checks that type_identifier goes by what is on disk as well as by the name: a folder ending in
 * textbundle, in any letter case, is a package, a plain file with that ending is public.data, and
 * a path that does not exist has no type.
 */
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
  EXPECT_EQ(type_identifier(folder / "file.textbundle"), "public.data");
  EXPECT_EQ(type_identifier(folder / "missing.textbundle"), std::nullopt);
}

}  // namespace
