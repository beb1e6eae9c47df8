/*
 * Chooses the path with one existence probe; the fallback is returned unchecked.
 */
#include "platform/uti/text_bundle.hpp"

#include <system_error>

namespace sorvane::platform {

std::filesystem::path text_bundle_source(const std::filesystem::path &bundle) {
  std::filesystem::path markdown = bundle / "text.md";
  std::error_code error;
  // With `error` passed, a failed lookup counts as absent instead of throwing.
  if (std::filesystem::exists(markdown, error)) return markdown;
  return bundle / "text.markdown";
}

}  // namespace sorvane::platform
