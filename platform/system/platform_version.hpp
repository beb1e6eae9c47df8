// Whether the running system has what newer desktops have: a link launcher
// service for sandboxed views, and views that need no frame of their own.
// Every supported Linux desktop has both; the flag stays a value so that the
// code paths for older systems keep working and can be exercised.
#pragma once

namespace sorvane::platform {

class PlatformVersion {
 public:
  // The running system.
  static PlatformVersion current() { return PlatformVersion(true); }
  static PlatformVersion legacy() { return PlatformVersion(false); }

  bool is_modern() const { return modern_; }

 private:
  explicit PlatformVersion(bool modern) : modern_(modern) {}
  bool modern_;
};

}  // namespace sorvane::platform
