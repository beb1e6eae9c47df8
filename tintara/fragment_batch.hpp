// Colouring many fragments in few engine runs: one run per language
// definition over numbered files in one private folder, the runs side by side.
#pragma once

#include "tintara/generator.hpp"

#include <string>
#include <vector>

namespace sorvane::tintara {

struct FragmentRequest {
  std::string code;
  std::string language;
};

// Whether fragments are coloured ahead at all; SORVANE_HIGHLIGHT_BATCH=0
// (read once, at the first question) turns it off.
bool batching_enabled();
// Replaces the environment's answer; for tests.
void set_batching_enabled(bool on);

// The generator settings a fragment depends on, the theme by its content identity.
std::string fragment_settings(const Generator &generator);

// Colours the requests not yet kept and keeps every fragment of a run that
// succeeded; fragments of a failed run are left to their formatting calls.
void colour_ahead(const Generator &generator, const std::vector<FragmentRequest> &requests);

}  // namespace sorvane::tintara
