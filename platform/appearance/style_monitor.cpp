/*
 * Calls one handler when either source of the interface style changes: the global settings file,
 * through a FileMonitor, or the desktop's colour scheme, through a GSettings signal. Each source
 * is optional, and the monitor works with whichever exist.
 */
#include "platform/appearance/style_monitor.hpp"

#include "platform/appearance/interface_style.hpp"
#include "platform/c_boundary.hpp"

namespace sorvane::platform {

namespace {

constexpr const char *kDesktopSchema = "org.gnome.desktop.interface";
constexpr const char *kColourSchemeKey = "color-scheme";

// None without the desktop's schema: GSettings would abort on it.
GObjectOwner<GSettings> desktop_interface_settings() {
  GSettingsSchemaSource *source = g_settings_schema_source_get_default();  // borrowed
  if (source == nullptr) return {};
  const COwner<GSettingsSchema, g_settings_schema_unref> schema(
      g_settings_schema_source_lookup(source, kDesktopSchema, TRUE));
  // GSettings also aborts when a key is read that its schema lacks, so the key is checked as well.
  if (!schema || !g_settings_schema_has_key(schema.get(), kColourSchemeKey)) return {};
  return GObjectOwner<GSettings>(g_settings_new_full(schema.get(), nullptr, nullptr));
}

}  // namespace

InterfaceStyleMonitor::InterfaceStyleMonitor(Handler handler) : handler_(std::move(handler)) {
  // Without a config folder there is no file to watch, and global_file_ stays null.
  if (const auto global = global_settings_path())
    global_file_ = std::make_unique<FileMonitor>(std::vector{*global}, [this] { handler_(); }, FileMonitor::kQuietTime,
                                                 FileMonitor::FirstChange::at_once);
  desktop_ = desktop_interface_settings();
  if (desktop_) {
    g_signal_connect(desktop_.get(), "changed::color-scheme", G_CALLBACK(&InterfaceStyleMonitor::on_desktop_changed),
                     this);
    // GSettings reports changes only of keys that were read once.
    const GTextOwner read(g_settings_get_string(desktop_.get(), kColourSchemeKey));
  }
}

InterfaceStyleMonitor::~InterfaceStyleMonitor() {
  // The settings object can outlive this monitor if something else holds a reference, and a later
  // signal would then reach a destroyed object.
  if (desktop_) g_signal_handlers_disconnect_by_data(desktop_.get(), this);
}

// The boundary keeps a C++ exception of the handler from unwinding through GLib's C frames.
void InterfaceStyleMonitor::on_desktop_changed(GSettings *, const char *, gpointer self) {
  at_c_boundary(callback_log(), "The desktop style's change", [self] {
    static_cast<InterfaceStyleMonitor *>(self)->handler_();
  });
}

}  // namespace sorvane::platform
