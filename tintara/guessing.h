/*
 * Looking at content rather than names: the language of a code fragment, by
 * the file-magic database's description or by the language detector, and the
 * MIME type of a file. Every returned text is allocated with malloc and freed
 * by the caller with free.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "tintara/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A language name from libmagic's description of the code (the description
 * itself when no known kind matches), or NULL. A NULL database path loads
 * libmagic's default database. */
TINTARA_EXPORT char *magic_guess_language(const char *code, const char *magic_database);

/* The MIME type ("type/subtype") of the file at path by its content, or NULL. */
TINTARA_EXPORT char *magic_get_mime_by_file(const char *path, const char *magic_database);

/* The same for bytes already read from a file (length bytes at bytes), so
 * that the file need not be read again. */
TINTARA_EXPORT char *magic_get_mime_by_buffer(const void *bytes, size_t length, const char *magic_database);

/* The detector's language name for the code, "" when it cannot tell; NULL
 * only when memory runs out. */
TINTARA_EXPORT char *detector_guess_language(const char *code);

/* A read-only view of bytes: no terminating NUL, capacity equal to length. */
typedef struct TintaraByteView {
  const char *data;
  int64_t length;
  int64_t capacity;
} TintaraByteView;

/* One-time set-up of the detector: its extra content strategy goes in once. */
TINTARA_EXPORT void initDetectorEngine(void);

/* The detector's answer for the file name "-" and the viewed content, read in
 * place during the call. */
TINTARA_EXPORT char *guessWithDetector(TintaraByteView code);

#ifdef __cplusplus
}
#endif
