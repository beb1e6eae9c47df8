/*
 * Reads one desktop setting through GIO functions that are resolved from the shared library at run
 * time. The function table is built once and then shared by later calls. Whatever is missing, from
 * the library to the key, ends the lookup with an empty result.
 */
#include "platform/appearance/desktop_style.hpp"

#include "platform/dynamic/loaded_library.hpp"

#include <gio/gio.h>

#include <memory>
#include <string_view>

namespace sorvane::platform {

namespace {

// The few GIO functions the lookup uses, typed by GIO's own declarations.
struct Gio {
  // Must stay the first member: members are initialised in declaration order, and the initialisers
  // below call it.
  LoadedLibrary library{"libgio-2.0.so.0"};
  decltype(&g_settings_schema_source_get_default) source_get_default =
      library.symbol<decltype(g_settings_schema_source_get_default)>("g_settings_schema_source_get_default");
  decltype(&g_settings_schema_source_lookup) source_lookup =
      library.symbol<decltype(g_settings_schema_source_lookup)>("g_settings_schema_source_lookup");
  decltype(&g_settings_schema_has_key) has_key =
      library.symbol<decltype(g_settings_schema_has_key)>("g_settings_schema_has_key");
  decltype(&g_settings_schema_unref) schema_unref =
      library.symbol<decltype(g_settings_schema_unref)>("g_settings_schema_unref");
  decltype(&g_settings_new_full) settings_new = library.symbol<decltype(g_settings_new_full)>("g_settings_new_full");
  decltype(&g_settings_get_string) get_string =
      library.symbol<decltype(g_settings_get_string)>("g_settings_get_string");
  decltype(&g_object_unref) object_unref = library.symbol<decltype(g_object_unref)>("g_object_unref");
  decltype(&g_free) free = library.symbol<decltype(g_free)>("g_free");

  // One missing function rules out the whole table, so callers need no check per pointer.
  bool complete() const {
    return source_get_default && source_lookup && has_key && schema_unref && settings_new && get_string &&
           object_unref && free;
  }
};

const Gio *gio() {
  // The static initialiser runs once, even with concurrent first callers, and a failure is
  // remembered as well: later calls do not try again.
  static const Gio *loaded = [] {
    auto *candidate = new Gio;  // kept for good, as the library itself
    return candidate->complete() ? candidate : nullptr;
  }();
  return loaded;
}

}  // namespace

std::optional<std::string> style_from_desktop() {
  constexpr const char *schema_id = "org.gnome.desktop.interface";
  constexpr const char *key = "color-scheme";
  const Gio *g = gio();
  if (g == nullptr) return std::nullopt;
  GSettingsSchemaSource *source = g->source_get_default();  // borrowed
  if (source == nullptr) return std::nullopt;
  // TRUE extends the search to parent schema sources. The deleter is the loaded function, and
  // unique_ptr does not call it for a null result.
  std::unique_ptr<GSettingsSchema, decltype(g->schema_unref)> schema(g->source_lookup(source, schema_id, TRUE),
                                                                     g->schema_unref);
  // GSettings aborts the process when asked for a key its schema lacks, so this check must precede
  // get_string.
  if (!schema || !g->has_key(schema.get(), key)) return std::nullopt;
  // The null arguments select the default backend and the schema's own path.
  std::unique_ptr<GSettings, decltype(g->object_unref)> settings(g->settings_new(schema.get(), nullptr, nullptr),
                                                                 g->object_unref);
  if (!settings) return std::nullopt;
  std::unique_ptr<gchar, decltype(g->free)> scheme(g->get_string(settings.get(), key), g->free);
  // Other values, such as "default" or "prefer-light", give no style.
  if (scheme && std::string_view(scheme.get()) == "prefer-dark") return std::string("Dark");
  return std::nullopt;
}

}  // namespace sorvane::platform
