// Helpers of the theme tests: a private scratch folder and a change of the
// working directory that is undone when the test ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace sorvane::tintara::testing {

inline const std::string kThemeData = std::string(SORVANE_TEST_FIXTURES) + "/theme_data";
inline const std::string kThemeFiles = std::string(SORVANE_TEST_FIXTURES) + "/theme_files";

class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/sorvane-themes-XXXXXX";
    // mkdtemp writes the unique suffix over the six X characters, so the pattern has to be a
    // writable array; path_ keeps a copy that outlives it.
    path_ = ::mkdtemp(pattern);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload reports a filesystem error without throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string &path() const { return path_; }
  std::string file(const std::string &name) const { return path_ + "/" + name; }
  void write(const std::string &name, const std::string &text) const {
    std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
    std::ofstream(file(name), std::ios::binary) << text;
  }

 private:
  std::string path_;
};

class WorkingDirectory {
 public:
  // Declare it after a ScratchFolder it points into: destruction runs in reverse, so the old
  // directory is back before the folder is removed.
  explicit WorkingDirectory(const std::string &path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace sorvane::tintara::testing
