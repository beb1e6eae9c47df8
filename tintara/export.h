/* Marks the functions and data that libtintara exports; everything else in the
 * library is hidden (the target builds with -fvisibility=hidden). */
#ifndef TINTARA_EXPORT_H
#define TINTARA_EXPORT_H

#if defined(__GNUC__)
#define TINTARA_EXPORT __attribute__((visibility("default")))
#else
#define TINTARA_EXPORT
#endif

#endif
