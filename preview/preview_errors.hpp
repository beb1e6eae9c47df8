// The errors the previewer hands to its host.
#pragma once

#include "platform/quicklook/error.hpp"

#include <exception>
#include <filesystem>
#include <string>

namespace sorvane::preview {

inline constexpr const char *kRenderErrorDomain = "org.sorvane.Sorvane.CMARK_Error";
inline constexpr const char *kPreviewErrorDomain = "org.sorvane.Sorvane.Preview";

// A render failure (or any other failure thrown while rendering).
platform::quicklook::Error error_from_exception(std::exception_ptr exception);
// The request was replaced by a newer one before its page had loaded.
platform::quicklook::Error cancelled_error();
// A view-based request reached a controller whose view was never loaded.
platform::quicklook::Error no_view_error();

// "file:///dir/": a folder URL ends in "/", so relative links resolve inside
// the folder rather than beside it.
std::string folder_url(const std::filesystem::path &folder);

}  // namespace sorvane::preview
