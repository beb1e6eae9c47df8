// Everything libtintara remembers from one call to the next, with the bytes
// each may hold: together they bound what the library keeps for the life of
// a process, however many documents, definitions, themes and settings it sees.
// Each is a platform::BoundedCache (oldest out).
#pragma once

#include <cstddef>

namespace sorvane::tintara::memory {

constexpr std::size_t kMiB = 1u << 20;

constexpr std::size_t kKeptFragments = 64 * kMiB;     // fragments coloured ahead, with their definitions' texts
constexpr std::size_t kDefinitionVerdicts = 1 * kMiB;  // what a definition text carries from file to file
constexpr std::size_t kThemeVerdicts = 4 * kMiB;       // whether the engine loads a theme text
constexpr std::size_t kStyleSheets = 4 * kMiB;         // style sheets by engine settings and theme text
constexpr std::size_t kRememberedTexts = 4 * kMiB;     // definition files' texts by their status (all shipped: 0.7 MiB)

constexpr std::size_t kTotal = 77 * kMiB;
static_assert(kKeptFragments + kDefinitionVerdicts + kThemeVerdicts + kStyleSheets + kRememberedTexts == kTotal);

}  // namespace sorvane::tintara::memory
