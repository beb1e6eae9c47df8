// The parser as the settings set it up: its option bits, and the extensions
// the settings switch on, attached in the fixed order that decides which
// inline matcher wins and in which order the post-processing passes run.
#pragma once

#include "rendering/settings.hpp"

#include <cmark-gfm-extension_api.h>

#include <climits>
#include <cstdint>
#include <string>

namespace sorvane::rendering {

// Given both to the parser and to the HTML renderer.
int parser_options(const Settings &settings);

// The C setters take int; a stored 64-bit value beyond that range is clamped.
int clamped_int(std::int64_t value, std::int64_t largest = INT_MAX);

// table, autolink, tagfilter, tasklist: attached before the YAML header is cut.
void attach_leading_extensions(cmark_parser *parser, const Settings &settings);

// strikethrough, mention, heads, inlineimage, emoji, syntaxhighlight, each
// configured from the settings. Relative image paths resolve against
// `base_dir`; the appearance picks the code theme and background.
void attach_trailing_extensions(cmark_parser *parser, Settings &settings, Appearance appearance,
                                const std::string &base_dir);

}  // namespace sorvane::rendering
