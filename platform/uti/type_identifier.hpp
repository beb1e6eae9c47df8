// The type identifier of a file, as far as this system asks about it: text
// bundles are folders whose name ends in ".textbundle" (any letter case).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sorvane::platform {

inline constexpr const char *kTextBundleType = "org.textbundle.package";
inline constexpr const char *kFolderType = "public.folder";
inline constexpr const char *kDataType = "public.data";

// None when nothing exists at the path.
std::optional<std::string> type_identifier(const std::filesystem::path &path);

}  // namespace sorvane::platform
