/*
 * Checks the typed reading of a settings domain and its storage as one JSON file per domain. The
 * file's path is worked out from the environment at the time of the call, so the tests set that up
 * first. `setPersistentDomain` hands over a whole domain, and `synchronize` reports whether the
 * writing succeeded.
 */
#include "platform/defaults/user_defaults.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temporary_folder.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace sorvane::platform {
namespace {

namespace fs = std::filesystem;

TEST(DefaultsDomain, EachAccessorTakesOnlyItsOwnKind) {
  // "big" is the largest signed 64-bit integer and "too-big" is one more, which must give no value
  // instead of wrapping round to a negative number.
  const DefaultsDomain domain(nlohmann::json::parse(R"({
    "yes": true, "one": 1, "big": 9223372036854775807, "too-big": 9223372036854775808,
    "negative": -5, "half": 0.5, "text": "abc", "digits": "8", "nothing": null, "list": [true]
  })"));
  EXPECT_EQ(domain.boolean("yes"), true);
  // Kinds are not converted into each other: 1 is no boolean, true is no integer and "8" is no
  // number. The one widening allowed is from integer to real, so "one" also reads as 1.0.
  EXPECT_FALSE(domain.boolean("one").has_value());
  EXPECT_FALSE(domain.boolean("text").has_value());
  EXPECT_EQ(domain.integer("one"), 1);
  EXPECT_EQ(domain.integer("big"), INT64_MAX);
  EXPECT_FALSE(domain.integer("too-big").has_value());
  EXPECT_EQ(domain.integer("negative"), -5);
  EXPECT_FALSE(domain.integer("half").has_value());
  EXPECT_FALSE(domain.integer("digits").has_value());
  EXPECT_FALSE(domain.integer("yes").has_value());
  EXPECT_EQ(domain.real("half"), 0.5);
  EXPECT_EQ(domain.real("one"), 1.0);
  EXPECT_FALSE(domain.real("digits").has_value());
  EXPECT_EQ(domain.text("text"), "abc");
  EXPECT_FALSE(domain.text("nothing").has_value());
  EXPECT_FALSE(domain.text("list").has_value());
  EXPECT_FALSE(domain.contains("absent"));
  // A null value counts as present, although `text` gives nothing for it. Callers can thus tell a
  // key set to null from an absent one.
  EXPECT_TRUE(domain.contains("nothing"));
}

TEST(UserDefaults, DomainFileFollowsTheConfigFolder) {
  testing::ScopedEnvironment environment;
  environment.set("HOME", "/home/someone");
  environment.set("XDG_CONFIG_HOME", "/elsewhere/config");
  EXPECT_EQ(UserDefaults::persistent_domain_path("org.example.app"),
            fs::path("/elsewhere/config/org.example.app.json"));
  // The XDG rules accept only absolute paths, so a relative one falls back to .config in the home
  // folder.
  environment.set("XDG_CONFIG_HOME", "relative/is/ignored");
  EXPECT_EQ(UserDefaults::persistent_domain_path("org.example.app"),
            fs::path("/home/someone/.config/org.example.app.json"));
  // The identifier becomes a file name, so one that would lead out of the config folder gives no
  // path, and neither does an empty one.
  EXPECT_FALSE(UserDefaults::persistent_domain_path("../escape").has_value());
  EXPECT_FALSE(UserDefaults::persistent_domain_path("").has_value());
  // The config folder is still the relative one, so without a home nothing is left to build a path
  // from.
  environment.unset("HOME");
  EXPECT_FALSE(UserDefaults::persistent_domain_path("org.example.app").has_value());
}

TEST(UserDefaults, WrittenDomainIsReadBackAndReplacesTheOldFile) {
  testing::TemporaryFolder folder;
  testing::ScopedEnvironment environment(folder.user_environment());
  UserDefaults defaults;
  EXPECT_FALSE(defaults.persistentDomain("org.example.app").has_value()) << "no file, no domain";

  defaults.setPersistentDomain(DefaultsDomain(nlohmann::json{{"a", 1}, {"b", "two"}}), "org.example.app");
  ASSERT_TRUE(defaults.synchronize()) << "the missing config folder is made";
  const fs::path file = *UserDefaults::persistent_domain_path("org.example.app");
  // Only the owner may read or write the file.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const auto read = defaults.persistentDomain("org.example.app");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->integer("a"), 1);
  EXPECT_EQ(read->text("b"), "two");

  // An empty domain replaces the old one and is not merged into it: "a" and "b" are gone, yet the
  // domain still exists as an empty object.
  defaults.setPersistentDomain(DefaultsDomain(), "org.example.app");
  ASSERT_TRUE(defaults.synchronize());
  EXPECT_EQ(defaults.persistentDomain("org.example.app")->json(), nlohmann::json::object());
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto &entry : fs::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST(UserDefaults, FailedWriteIsReported) {
  testing::TemporaryFolder folder;
  testing::ScopedEnvironment environment(folder.user_environment());
  // The config folder would lie beneath a regular file, so it can't be created, whatever rights
  // the user running the test has.
  environment.set("XDG_CONFIG_HOME", (folder.write("a-file", "") / "config").string());
  UserDefaults defaults;
  defaults.setPersistentDomain(DefaultsDomain(), "org.example.app");
  EXPECT_FALSE(defaults.synchronize());
}

}  // namespace
}  // namespace sorvane::platform
