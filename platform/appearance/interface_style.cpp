#include "platform/appearance/interface_style.hpp"

#include "platform/container/xdg.hpp"
#include "platform/textfile/textfile.hpp"

#include <gio/gio.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace sorvane::platform {

namespace {

constexpr std::size_t kGlobalFileLimit = 1024u * 1024u;

struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct SchemaDeleter {
  void operator()(GSettingsSchema *schema) const { g_settings_schema_unref(schema); }
};
struct GFreeDeleter {
  void operator()(gchar *text) const { g_free(text); }
};

// Some: the file decides (its value may be none). None: the file has no say.
std::optional<std::optional<std::string>> style_from_global_file() {
  const auto path = global_settings_path();
  if (!path) return std::nullopt;
  const auto contents = read_regular_file(*path, kGlobalFileLimit);
  if (!contents) return std::nullopt;
  const auto parsed = nlohmann::json::parse(*contents, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  const auto value = parsed.find(kInterfaceStyleKey);
  if (value == parsed.end()) return std::nullopt;
  if (value->is_string()) return std::optional<std::string>(value->get<std::string>());
  return std::optional<std::string>();
}

std::optional<std::string> style_from_desktop() {
  constexpr const char *schema_id = "org.gnome.desktop.interface";
  constexpr const char *key = "color-scheme";
  GSettingsSchemaSource *source = g_settings_schema_source_get_default();  // borrowed
  if (source == nullptr) return std::nullopt;
  std::unique_ptr<GSettingsSchema, SchemaDeleter> schema(g_settings_schema_source_lookup(source, schema_id, TRUE));
  if (!schema || !g_settings_schema_has_key(schema.get(), key)) return std::nullopt;
  std::unique_ptr<GSettings, GObjectDeleter> settings(g_settings_new_full(schema.get(), nullptr, nullptr));
  if (!settings) return std::nullopt;
  std::unique_ptr<gchar, GFreeDeleter> scheme(g_settings_get_string(settings.get(), key));
  if (scheme && std::string_view(scheme.get()) == "prefer-dark") return std::string("Dark");
  return std::nullopt;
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
