// The owner of a tree that gumbo parsed.
#pragma once

#include "platform/c_owner.hpp"
#include "rendering/gumbo_library.hpp"

namespace sorvane::rendering {

// Gumbo frees through the allocator of its options; every parse here keeps
// the default allocator. A tree exists only when the library was loaded.
inline void destroy_gumbo_output(GumboOutput *output) {
  const GumboLibrary *gumbo = gumbo_library();
  gumbo->destroy_output(gumbo->default_options, output);
}

using GumboOutputOwner = platform::COwner<GumboOutput, destroy_gumbo_output>;

}  // namespace sorvane::rendering
