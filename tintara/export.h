/* Marks the functions and data that libtintara exports; everything else in the
 * library is hidden (the target builds with -fvisibility=hidden). */
#pragma once

#if defined(__GNUC__)
#define TINTARA_EXPORT __attribute__((visibility("default")))
#else
#define TINTARA_EXPORT
#endif
