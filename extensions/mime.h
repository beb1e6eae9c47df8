/*
 * MIME type of a local file from compiled-in tables, by its name and on
 * request by its first bytes.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* mode 0: by the name only; 2: by the name and the content, the content
 * deciding within the same major type (different major types give no type);
 * any other mode: by the content only when the name gives nothing.
 * Returns a malloc'd "major/subtype" that the caller frees, or NULL. */
char *get_mime(const char *path, int mode);

#ifdef __cplusplus
}
#endif
