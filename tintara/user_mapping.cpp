/*
 * Answers whether a file-type mapping exists under either of two homes, the password database's
 * and $HOME's. Both paths are built on the first call and kept, so a later change of $HOME goes
 * unnoticed.
 */
#include "tintara/user_mapping.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace sorvane::tintara {

namespace {

std::string password_home() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd *found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  return found->pw_dir != nullptr ? found->pw_dir : "";
}

// The homes are looked up once; whether a mapping lies there is asked each time.
const std::vector<std::string> &mapping_paths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> out;
    for (const std::string &home : {password_home(), std::string(std::getenv("HOME") ? std::getenv("HOME") : "")}) {
      if (!home.empty()) out.push_back(home + "/.highlight/filetypes.conf");
    }
    return out;
  }();
  return paths;
}

}  // namespace

bool user_mapping_present() {
  for (const std::string &path : mapping_paths()) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link counts as present even when its target is
    // gone.
    if (::lstat(path.c_str(), &info) == 0) return true;
  }
  return false;
}

}  // namespace sorvane::tintara
