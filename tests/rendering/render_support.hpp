// Shared set-up of the pipeline tests: a private home, an application
// resource folder with the highlighting data, the default style sheet and a
// magic database, and for each test a fresh Settings object with the factory
// values.
#pragma once

#include "platform/bundle/bundle.hpp"
#include "rendering/settings.hpp"
#include "settings_test_access.hpp"
#include "tests/support/temporary_folder.hpp"

#include <cmark-gfm-core-extensions.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace sorvane::rendering::test {

namespace fs = std::filesystem;

inline fs::path &scratch_root() {
  static fs::path root;
  return root;
}

inline fs::path resources_folder() { return scratch_root() / "Resources"; }

inline void write_file(const fs::path &path, const std::string &bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// How many times `piece` stands in the text, without overlaps.
inline std::size_t occurrences(const std::string &text, const std::string &piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

inline std::string fixture(const std::string &name) {
  return sorvane::testing::read_file(fs::path(SORVANE_TEST_FIXTURES) / "pipeline" / name);
}

// Runs once before the first test: the settings must never see the real
// user's folders.
class PipelineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/sorvane-pipeline-XXXXXX";
    scratch_root() = ::mkdtemp(pattern);
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      fs::path folder = scratch_root() / name;
      fs::create_directories(folder);
      ::setenv(name, folder.c_str(), 1);
    }
    ::unsetenv("HIGHLIGHT_DATADIR");
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    fs::create_directories(resources_folder());
    fs::create_directory_symlink("/usr/share/highlight", resources_folder() / "highlight");
    fs::copy_file(fs::path(SORVANE_TEST_FIXTURES) / "pipeline" / "default.css", resources_folder() / "default.css");
    fs::create_symlink("/usr/lib/file/magic.mgc", resources_folder() / "magic.mgc");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(scratch_root(), ignored);
  }
};

inline const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new PipelineEnvironment);

// Each test starts from the factory values with the test resources.
class PipelineTest : public ::testing::Test {
 public:
  // The settings of the running test.
  static Settings &settings() { return *current(); }

 protected:
  void SetUp() override {
    cmark_gfm_core_extensions_ensure_registered();
    current() = SettingsTestAccess::make(true);
    settings().setResourceBundle(*platform::Bundle::open(resources_folder()));
  }
  void TearDown() override { current().reset(); }

 private:
  static std::unique_ptr<Settings> &current() {
    static std::unique_ptr<Settings> settings;
    return settings;
  }
};

}  // namespace sorvane::rendering::test
