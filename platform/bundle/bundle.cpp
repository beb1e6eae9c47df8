/*
 * Finds a bundle's folder, from a path, from the running executable or by identifier, and looks up
 * resources in it. The layout is not stored: resourcePath() checks the disk on each call, and
 * pathForResource() builds on it.
 */
#include "platform/bundle/bundle.hpp"

#include "platform/files/folder.hpp"
#include "platform/product.h"

#include <string>
#include <system_error>

namespace sorvane::platform {

namespace fs = std::filesystem;

namespace {

// The error_code form does not throw; a path that cannot be examined counts as absent.
bool entry_exists(const fs::path &path) {
  std::error_code error;
  return fs::exists(path, error);
}

fs::path executable_folder() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // Without a readable /proc link the working folder stands in.
  if (error) return fs::current_path(error);
  return executable.parent_path();
}

// An application folder holds its programs in bin/ beside Contents/.
std::optional<fs::path> application_folder_of_executable() {
  // For /opt/app/bin/tool the executable's folder is /opt/app/bin and the candidate is /opt/app.
  const fs::path candidate = executable_folder().parent_path();
  if (is_folder(candidate / "Contents" / "Resources")) return candidate;
  return std::nullopt;
}

}  // namespace

std::optional<Bundle> Bundle::open(const fs::path &folder) {
  if (folder.empty() || !is_folder(folder)) return std::nullopt;
  std::error_code error;
  fs::path absolute = fs::absolute(folder, error);
  if (error) return std::nullopt;
  absolute = absolute.lexically_normal();
  // Normalising keeps a trailing slash, and bundles are compared by path, so "/opt/app/" must
  // become "/opt/app". The root "/" has no relative part and stays as it is.
  if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  return Bundle(absolute);
}

Bundle Bundle::main() { return Bundle(executable_folder()); }

std::optional<Bundle> Bundle::withIdentifier(std::string_view identifier) {
  // Just one identifier is known; any other gives none.
  if (identifier != SORVANE_BUNDLE_IDENTIFIER) return std::nullopt;
  // A program started from its application folder (the build tree or an
  // install) belongs to that folder; otherwise the installed one is used.
  if (auto own = application_folder_of_executable()) return open(*own);
#ifdef SORVANE_INSTALLED_APP_DIR
  return open(SORVANE_INSTALLED_APP_DIR);
#else
  return std::nullopt;
#endif
}

fs::path Bundle::resourcePath() const {
  if (const fs::path app = path_ / "Contents" / "Resources"; is_folder(app)) return app;
  if (const fs::path plain = path_ / "Resources"; is_folder(plain)) return plain;
  return path_;
}

std::optional<fs::path> Bundle::pathForResource(std::string_view name, std::string_view type) const {
  if (name.empty()) return std::nullopt;
  std::string file_name(name);
  if (!type.empty()) file_name.append(".").append(type);
  // A slash would turn the name into a path of several parts, and a NUL would end it early in the
  // system call.
  if (file_name.find('/') != std::string::npos || file_name.find('\0') != std::string::npos) return std::nullopt;
  const fs::path candidate = resourcePath() / file_name;
  if (!entry_exists(candidate)) return std::nullopt;
  return candidate;
}

}  // namespace sorvane::platform
