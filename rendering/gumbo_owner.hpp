// The owner of a tree that gumbo parsed.
#pragma once

#include "platform/c_owner.hpp"

#include <gumbo.h>

namespace sorvane::rendering {

// Gumbo frees through the allocator of its options; every parse here keeps
// the default allocator.
inline void destroy_gumbo_output(GumboOutput *output) { gumbo_destroy_output(&kGumboDefaultOptions, output); }

using GumboOutputOwner = platform::COwner<GumboOutput, destroy_gumbo_output>;

}  // namespace sorvane::rendering
