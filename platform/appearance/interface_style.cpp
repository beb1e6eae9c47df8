/*
 * Looks the style up in two stages: the settings file answers with a nested optional whose outer
 * level says whether it decides, and the desktop is asked only when that level is empty.
 */
#include "platform/appearance/interface_style.hpp"

#include "platform/appearance/desktop_style.hpp"
#include "platform/container/xdg.hpp"
#include "platform/textfile/textfile.hpp"

#include <nlohmann/json.hpp>

namespace sorvane::platform {

namespace {

constexpr std::size_t kGlobalFileLimit = 1024u * 1024u;

// Some: the file decides (its value may be none). None: the file has no say.
std::optional<std::optional<std::string>> style_from_global_file() {
  const auto path = global_settings_path();
  if (!path) return std::nullopt;
  const auto contents = read_regular_file(*path, kGlobalFileLimit);
  if (!contents) return std::nullopt;
  // The false argument turns exceptions off: malformed text gives a discarded value, and the
  // desktop decides.
  const auto parsed = nlohmann::json::parse(*contents, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  const auto value = parsed.find(kInterfaceStyleKey);
  if (value == parsed.end()) return std::nullopt;
  if (value->is_string()) return std::optional<std::string>(value->get<std::string>());
  // Null or any other non-text value decides for no style: an empty inner optional inside a filled
  // outer one, unlike nullopt.
  return std::optional<std::string>();
}

}  // namespace

std::optional<std::filesystem::path> global_settings_path() {
  auto folder = config_home();
  if (!folder) return std::nullopt;
  return *folder / "sorvane" / "global.json";
}

std::optional<std::string> interface_style() {
  if (auto decided = style_from_global_file()) return *decided;
  return style_from_desktop();
}

}  // namespace sorvane::platform
