/*
 * Converts thrown exceptions, and conditions the controller detects itself, into host error
 * values, and turns folders into page base URLs.
 */
#include "preview/preview_errors.hpp"

#include "platform/glib_owners.hpp"
#include "rendering/settings.hpp"

#include <glib.h>

namespace sorvane::preview {

using platform::quicklook::Error;

Error error_from_exception(std::exception_ptr exception) {
  try {
    // Rethrowing recovers the concrete type. The catch order matters: the render error keeps its
    // own case number, and any other exception gets code 1. The pointer must not be null.
    std::rethrow_exception(exception);
  } catch (const rendering::CMARK_Error &error) {
    return Error{kRenderErrorDomain, static_cast<long>(error.error_case()), error.what()};
  } catch (const std::exception &error) {
    return Error{kPreviewErrorDomain, 1, error.what()};
  } catch (...) {
    return Error{kPreviewErrorDomain, 1, "The document could not be rendered."};
  }
}

Error cancelled_error() {
  return Error{platform::quicklook::kCancelledDomain, 1, "The preview was replaced by a newer one."};
}

Error no_view_error() { return Error{kPreviewErrorDomain, 2, "The preview has no view to show the page in."}; }

std::string folder_url(const std::filesystem::path &folder) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ignored).lexically_normal();
  const platform::GTextOwner uri(g_filename_to_uri(absolute.c_str(), nullptr, nullptr));
  std::string text = uri ? uri.get() : "file://" + absolute.string();
  if (!text.ends_with('/')) text += '/';
  return text;
}

}  // namespace sorvane::preview
