// Attaching the parser extensions that the settings switch on, in the fixed
// order that decides which inline matcher wins and in which order the
// post-processing passes run.
#pragma once

#include "rendering/settings.hpp"

#include <cmark-gfm-extension_api.h>

#include <string>

namespace sorvane::rendering {

// table, autolink, tagfilter, tasklist: attached before the YAML header is cut.
void attachLeadingExtensions(cmark_parser *parser, const Settings &settings);

// strikethrough, mention, heads, inlineimage, emoji, syntaxhighlight, each
// configured from the settings. Relative image paths resolve against
// `baseDir`; the appearance picks the code theme and background.
void attachTrailingExtensions(cmark_parser *parser, Settings &settings, Appearance appearance,
                              const std::string &baseDir);

}  // namespace sorvane::rendering
