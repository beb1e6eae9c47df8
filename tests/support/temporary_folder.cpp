/*
 * Makes a uniquely named folder under the system's temporary directory, fills it on request and
 * removes the whole tree in the destructor.
 */
#include "tests/support/temporary_folder.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sorvane::testing {

std::string read_file(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sorvane-test-XXXXXX").string();
  // mkdtemp replaces the six X's inside `pattern` itself, so the path can be taken from it only
  // after the call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // The overload with an error code does not throw on a failed removal, which in a destructor
  // would end the process.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryFolder::write(const std::string &relative, const std::string &contents) const {
  const auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream is closed at the end of this statement, so the contents are written out
  // before the path is returned; an existing file is replaced.
  std::ofstream(file, std::ios::binary) << contents;
  return file;
}

std::map<std::string, std::string> TemporaryFolder::user_environment() const {
  const auto home = path_ / "home";
  std::filesystem::create_directories(home);
  return {{"HOME", home.string()},
          {"XDG_CONFIG_HOME", (home / ".config").string()},
          {"XDG_DATA_HOME", (home / ".local/share").string()},
          {"XDG_CACHE_HOME", (home / ".cache").string()}};
}

}  // namespace sorvane::testing
