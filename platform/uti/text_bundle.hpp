#pragma once

#include <filesystem>

namespace sorvane::platform {

// The Markdown file of a text bundle: "text.md", or "text.markdown" when
// there is no "text.md".
std::filesystem::path text_bundle_source(const std::filesystem::path &bundle);

}  // namespace sorvane::platform
