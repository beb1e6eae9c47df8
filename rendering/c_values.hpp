// Values handed to and taken from the C interfaces of libtintara, cmark-gfm
// and the extensions.
#pragma once

#include "platform/heap_text.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace sorvane::rendering {

// A text allocated with malloc by the callee, freed with free.
using platform::HeapText;

// The C setters take int; a stored 64-bit value beyond that range is clamped.
inline int clampedInt(std::int64_t value, std::int64_t largest = INT_MAX) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, std::min<std::int64_t>(largest, INT_MAX)));
}

}  // namespace sorvane::rendering
