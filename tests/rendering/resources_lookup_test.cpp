/*
 * Checks where the settings find their resources and how style sheets are read from disk. The
 * first group points the static appBundleUrl at folders of different shapes and asks a new
 * settings object for its files; without a usable folder the program's own location decides, which
 * one test tries by running a copy of this program from a plug-in folder. The second group reads
 * custom style sheets through the customCSS setting. In both groups an unusable file gives no
 * value, which is distinct from an empty text.
 */
#include "platform/log/log.hpp"
#include "rendering/settings.hpp"
#include "tests/rendering/settings_test_access.hpp"
#include "tests/support/subprocess.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sorvane::rendering {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryUser;

class ResourceLookup : public ::testing::Test {
 protected:
  // The folder is a static member shared by all settings objects, so a value left behind would
  // redirect later tests.
  void TearDown() override { Settings::appBundleUrl.reset(); }

  // Sets the static folder before the object exists, so that the object's first lookup already
  // sees it.
  std::unique_ptr<Settings> settings_with_app_bundle(const fs::path &folder) {
    Settings::appBundleUrl = folder;
    return SettingsTestAccess::make(true);
  }

  TemporaryUser user_;
};

TEST_F(ResourceLookup, ThreeFolderFormsResolveTheirResources) {
  const fs::path root = user_.folder() / "app";
  // Each form names a folder to open and the place where its resources must then be found. In the
  // last one both are the same folder.
  const struct {
    const char *name;
    fs::path opened;       // what appBundleUrl names
    fs::path resources;    // where the resources are
  } forms[] = {
      {"application folder", root / "A", root / "A" / "Contents" / "Resources"},
      {"folder with Resources", root / "B" / "Contents", root / "B" / "Contents" / "Resources"},
      {"bare resource folder", root / "C" / "Contents" / "Resources", root / "C" / "Contents" / "Resources"},
  };
  for (const auto &form : forms) {
    SCOPED_TRACE(form.name);
    fs::create_directories(form.resources / "highlight" / "themes");
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // settings look for it.
    std::ofstream(form.resources / "default.css") << "body { color: red; }";
    auto settings = settings_with_app_bundle(form.opened);
    EXPECT_EQ(settings->getHighlightSupportPath(), (form.resources / "highlight").string()) << "no trailing /";
    EXPECT_EQ(settings->getBundleContents("default", "css"), "body { color: red; }");
    EXPECT_FALSE(settings->getBundleContents("missing", "css").has_value());
  }
}

TEST_F(ResourceLookup, BundleIsChosenOnceForAnObject) {
  const fs::path first = user_.folder() / "first";
  fs::create_directories(first);
  std::ofstream(first / "default.css") << "first";
  auto settings = settings_with_app_bundle(first);
  EXPECT_EQ(settings->getBundleContents("default", "css"), "first");
  // The lookup above has already fixed the bundle for this object, so the new value must not
  // affect it.
  Settings::appBundleUrl = user_.folder() / "elsewhere";
  EXPECT_EQ(settings->resourceBundle().bundlePath(), first);
}

TEST_F(ResourceLookup, MissingAppFolderFallsBackToTheProgramsOwnFolderSilently) {
  platform::log::MemorySink sink;
  auto settings = settings_with_app_bundle(user_.folder() / "does-not-exist");
  // A folder that does not exist is no error: the object uses the main bundle and writes nothing
  // to the log.
  EXPECT_EQ(settings->resourceBundle(), platform::Bundle::main());
  EXPECT_TRUE(sink.records().empty());
}

TEST_F(ResourceLookup, UnreadableOrUndecodableResourcesGiveNone) {
  const fs::path resources = user_.folder() / "Resources";
  fs::create_directories(resources);
  // E9 on its own is not valid UTF-8. Unlike Markdown text, a style sheet is then refused as a
  // whole and not repaired.
  std::ofstream(resources / "latin1.css", std::ios::binary) << "a { content: \"\xE9\"; }";
  std::ofstream(resources / "bom.css", std::ios::binary) << "\xEF\xBB\xBFp {}";
  // Opening a FIFO for reading normally blocks until a writer comes, so a reader that does not
  // allow for this would stop the test run here.
  ASSERT_EQ(::mkfifo((resources / "fifo.css").c_str(), 0600), 0);
  fs::create_directories(resources / "folder.css");
  auto settings = settings_with_app_bundle(resources.parent_path());
  EXPECT_FALSE(settings->getBundleContents("latin1", "css").has_value());
  EXPECT_FALSE(settings->getBundleContents("fifo", "css").has_value()) << "and it does not hang";
  EXPECT_FALSE(settings->getBundleContents("folder", "css").has_value());
  // The three bytes of the byte order mark are dropped and are not part of the text.
  EXPECT_EQ(settings->getBundleContents("bom", "css"), "p {}");
}

TEST_F(ResourceLookup, BuildTreeApplicationFolderHoldsTheResources) {
  // The folder comes from the build, so this test needs the application's resources to be in place
  // there.
  auto settings = settings_with_app_bundle(SORVANE_APP_DIR);
  const auto css = settings->getBundleContents("default", "css");
  ASSERT_TRUE(css.has_value());
  EXPECT_NE(css->find("markdown-body"), std::string::npos);
  const auto highlight = settings->getHighlightSupportPath();
  ASSERT_TRUE(highlight.has_value());
  EXPECT_TRUE(fs::is_directory(fs::path(*highlight) / "langDefs"));
  EXPECT_TRUE(fs::is_directory(fs::path(*highlight) / "themes"));
  EXPECT_TRUE(fs::is_regular_file(fs::path(*highlight) / "filetypes.conf"));
  const auto magic = settings->resourceBundle().pathForResource("magic", "mgc");
  ASSERT_TRUE(magic.has_value());
  EXPECT_TRUE(fs::is_regular_file(*magic));
}

// The previewer lives in Application/Contents/PlugIns/<name>.appex and finds
// the application's resources from there: the test runs a copy of itself from
// such a place.
TEST(ResourceLookupInPlugIn, ApplicationContentsFolderIsTheResourceBundle) {
  // The variable is set just for the copy started below. In that process the test does the lookup
  // and returns, which also keeps it from starting further copies.
  if (const char *expected = std::getenv("SORVANE_EXPECTED_STYLE")) {
    EXPECT_EQ(SettingsTestAccess::make(true)->getBundleContents("default", "css"), expected);
    return;
  }
  TemporaryUser user;
  const fs::path contents = user.folder() / "Sorvane.app" / "Contents";
  user.folder().write("Sorvane.app/Contents/Resources/default.css", "from the application");
  const fs::path plug_in = contents / "PlugIns" / "Lumeris.appex";
  fs::create_directories(plug_in);
  // A real copy, because with a symbolic link /proc/self/exe would still name the original place.
  fs::copy_file(fs::read_symlink("/proc/self/exe"), plug_in / "lumeris");
  testing::ProcessOptions options;
  options.environment = {{"SORVANE_EXPECTED_STYLE", "from the application"}};
  const auto result =
      testing::run_process({(plug_in / "lumeris").string(), "--gtest_filter=ResourceLookupInPlugIn.*"}, options);
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  // A filter that matches nothing also ends with exit code 0, so the output must show that the one
  // test really ran.
  EXPECT_NE(result.out.find("[  PASSED  ] 1 test"), std::string::npos) << result.out;
}

class CustomStyleSheet : public ::testing::Test {
 protected:
  // Makes a new settings object for each file, so no result can come from an earlier read.
  std::optional<std::string> css_of(const fs::path &file) {
    auto settings = SettingsTestAccess::make(true);
    settings->customCSS = file;
    return settings->getCustomCSSCode();
  }
  fs::path write(const std::string &name, const std::string &bytes) { return user_.folder().write(name, bytes); }

  TemporaryUser user_;
};

TEST_F(CustomStyleSheet, ReadsTextInTheEncodingsItRecognises) {
  // The UTF-16 texts contain NUL bytes and need their length spelled out: 2 bytes for the mark and
  // 2 for each of the 5 characters of "h1 {}" make 12. The empty file must give an empty text,
  // while the undecodable one gives no value.
  const struct {
    const char *name;
    std::string bytes;
    std::optional<std::string> expected;
  } cases[] = {
      {"plain.css", "h1 { color: teal; }", "h1 { color: teal; }"},
      {"bom.css", "\xEF\xBB\xBFh1 {}", "h1 {}"},
      {"utf16le.css", std::string("\xFF\xFEh\0" "1\0 \0{\0}\0", 12), "h1 {}"},
      {"utf16be.css", std::string("\xFE\xFF\0h\0" "1\0 \0{\0}", 12), "h1 {}"},
      {"latin1.css", "p::before { content: \"\xE9\"; }", std::nullopt},
      {"empty.css", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(css_of(write(c.name, c.bytes)), c.expected);
  }
}

TEST_F(CustomStyleSheet, AnythingButAReadableRegularFileGivesNone) {
  auto settings = SettingsTestAccess::make(true);
  EXPECT_FALSE(settings->getCustomCSSCode().has_value()) << "no custom style sheet";
  EXPECT_FALSE(css_of(user_.folder() / "missing.css").has_value());
  const fs::path fifo = user_.folder() / "fifo.css";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(css_of(fifo).has_value()) << "and it does not hang";
  EXPECT_FALSE(css_of(user_.folder().path()).has_value());
  // A device that never reports an end, so reading it to the end would not finish.
  EXPECT_FALSE(css_of("/dev/zero").has_value());
  const fs::path large = user_.folder() / "large.css";
  { std::ofstream(large) << ""; }
  // 16777217 bytes, one more than 16 MiB, which is already refused. Growing the file this way
  // avoids writing that much data.
  fs::resize_file(large, 16u * 1024u * 1024u + 1u);
  EXPECT_FALSE(css_of(large).has_value());
}

TEST_F(CustomStyleSheet, ChangedFileIsReadAgain) {
  const fs::path file = write("mine.css", "a {}");
  auto settings = SettingsTestAccess::make(true);
  settings->customCSS = file;
  EXPECT_EQ(settings->getCustomCSSCode(), "a {}");
  // The new text is as long as the old one, so a check of the file size alone would miss the
  // change. The same object is asked again and must not return a remembered text.
  write("mine.css", "b {}");
  EXPECT_EQ(settings->getCustomCSSCode(), "b {}");
}

}  // namespace
}  // namespace sorvane::rendering
