// Where a view sits inside its parent, and how it follows the parent's size.
#pragma once

namespace sorvane::platform::webview {

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  Rect insetBy(double dx, double dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
  bool operator==(const Rect &) const = default;
};

enum AutoresizingMask : unsigned {
  autoresize_none = 0,
  flexibleWidth = 1u << 0,
  flexibleHeight = 1u << 1,
};

}  // namespace sorvane::platform::webview
