// gumbo, the HTML parser of the img elements in raw HTML, loaded when a page
// first has raw HTML to look at: most pages have none, and then the library
// costs nothing at start-up.
#pragma once

#include <gumbo.h>

namespace sorvane::rendering {

// The few gumbo entries the image callbacks use, typed by gumbo's own declarations.
struct GumboLibrary {
  decltype(&gumbo_parse_with_options) parse_with_options;
  decltype(&gumbo_get_attribute) get_attribute;
  decltype(&gumbo_destroy_output) destroy_output;
  const GumboOptions *default_options;
};

// The library, loaded on the first call; null when it or one of its entries is missing.
const GumboLibrary *gumbo_library();

}  // namespace sorvane::rendering
