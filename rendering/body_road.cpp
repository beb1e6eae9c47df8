#include "rendering/body_road.hpp"

namespace sorvane::rendering {

namespace {

// Like the extensions' own state, this is process-wide: renders never overlap
// and a page is built right after the body it wraps.
struct LastBody {
  const Settings *settings = nullptr;
  BodyRoad road = BodyRoad::markdown;
};

LastBody &lastBody() {
  static LastBody last;
  return last;
}

}  // namespace

void noteBodyRoad(const Settings &settings, BodyRoad road) { lastBody() = LastBody{&settings, road}; }

bool pageShowsHighlightedSource(const Settings &settings) {
  if (!settings.renderAsCode) return false;
  const LastBody &last = lastBody();
  return last.settings != &settings || last.road == BodyRoad::highlightedSource;
}

}  // namespace sorvane::rendering
