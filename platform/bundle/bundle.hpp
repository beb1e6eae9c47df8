// A bundle is a folder with resources in it. Three layouts are recognised,
// tried in this order: an application folder (<dir>/Contents/Resources), a
// folder with a Resources folder (<dir>/Resources), and a bare resource folder
// (<dir> itself).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace sorvane::platform {

class Bundle {
 public:
  // None when the path does not name an existing folder.
  static std::optional<Bundle> open(const std::filesystem::path &folder);
  // The folder of the running executable.
  static Bundle main();
  // The installed application folder for an identifier this system knows,
  // or none.
  static std::optional<Bundle> withIdentifier(std::string_view identifier);

  const std::filesystem::path &bundlePath() const { return path_; }
  std::filesystem::path resourcePath() const;
  // The file or folder "<name>.<type>" (just "<name>" for an empty type) in
  // the resource folder; none when nothing exists there.
  std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type) const;

  bool operator==(const Bundle &other) const = default;

 private:
  explicit Bundle(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace sorvane::platform
