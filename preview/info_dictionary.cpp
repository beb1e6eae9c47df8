/*
 * Reads a bundle's Contents/Info.json and returns its JSON object, or an empty optional when a
 * step fails.
 */
#include "preview/info_dictionary.hpp"

#include "platform/textfile/textfile.hpp"

namespace sorvane::preview {

std::optional<nlohmann::json> info_dictionary(const std::optional<platform::Bundle> &bundle) {
  if (!bundle) return std::nullopt;
  const auto bytes = platform::read_regular_file(bundle->bundlePath() / "Contents" / "Info.json");
  if (!bytes) return std::nullopt;
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests.
  nlohmann::json parsed = nlohmann::json::parse(*bytes, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

}  // namespace sorvane::preview
