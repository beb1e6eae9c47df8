// Tells a window that follows the interface style when the style may have
// changed: the global settings file was written, created or removed, or the
// GNOME desktop's colour scheme changed. The handler asks interface_style()
// again; the monitor does not say what changed.
//
// The handler runs in the GLib main context of the thread that made the
// monitor; make and destroy the monitor on that thread.
#pragma once

#include "platform/filemonitor/file_monitor.hpp"
#include "platform/glib_owners.hpp"

#include <functional>
#include <memory>

namespace sorvane::platform {

class InterfaceStyleMonitor {
 public:
  using Handler = std::function<void()>;

  explicit InterfaceStyleMonitor(Handler handler);
  ~InterfaceStyleMonitor();
  InterfaceStyleMonitor(const InterfaceStyleMonitor &) = delete;
  InterfaceStyleMonitor &operator=(const InterfaceStyleMonitor &) = delete;

 private:
  static void on_desktop_changed(GSettings *, const char *, gpointer self);

  Handler handler_;
  std::unique_ptr<FileMonitor> global_file_;
  GObjectOwner<GSettings> desktop_;
};

}  // namespace sorvane::platform
