// The Markdown parser's option bits as the settings give them.
#pragma once

#include "rendering/settings.hpp"

namespace sorvane::rendering {

// Given both to the parser and to the HTML renderer.
int parserOptions(const Settings &settings);

}  // namespace sorvane::rendering
