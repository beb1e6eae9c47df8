/*
 * Registration of every parser extension of the system with cmark-gfm's
 * process-wide registry. cmark_overrides.cpp publishes it under the library's
 * own name, cmark_gfm_core_extensions_ensure_registered.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* The first call registers the extensions; every later call does nothing.
 * Not thread-safe: renders never overlap within a process. */
void sorvane_core_extensions_ensure_registered(void);

#ifdef __cplusplus
}
#endif
