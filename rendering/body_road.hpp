// Which road the last body of a Settings object took. Whole-file code
// rendering can fail and hand the document to the Markdown road; the page
// built from that body must then be a Markdown page, whatever `renderAsCode`
// says.
#pragma once

#include "rendering/settings.hpp"

namespace sorvane::rendering {

enum class BodyRoad { markdown, highlightedSource };

void noteBodyRoad(const Settings &settings, BodyRoad road);

// Whether the page around the last body of these settings wraps highlighted
// source. Without a body made before, `renderAsCode` decides.
bool pageShowsHighlightedSource(const Settings &settings);

}  // namespace sorvane::rendering
