// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace sorvane::testing {

// The whole contents of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path &path);

class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder &) = delete;
  TemporaryFolder &operator=(const TemporaryFolder &) = delete;

  const std::filesystem::path &path() const { return path_; }
  std::filesystem::path operator/(const std::string &name) const { return path_ / name; }
  // Writes a file below the folder, making its folders.
  std::filesystem::path write(const std::string &relative, const std::string &contents) const;

  // HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME inside this folder,
  // so that a program never touches the real user's settings.
  std::map<std::string, std::string> user_environment() const;

 private:
  std::filesystem::path path_;
};

}  // namespace sorvane::testing
