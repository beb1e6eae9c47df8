/*
 * Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks) of the
 * bytes of embedded images. Every returned buffer is malloc'd; the caller
 * releases it with free.
 */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The Base64 text of len bytes, NUL-terminated; NULL when out of memory. */
char *b64_encode(const unsigned char *src, size_t len);

/* Decodes up to len characters, stopping at the first "=" or at the first
 * character outside the alphabet. The bytes are followed by one NUL that
 * *decodedLength (when not NULL) does not count. NULL when out of memory, and
 * *decodedLength is then left alone. */
unsigned char *b64_decode_ex(const char *src, size_t len, size_t *decodedLength);
unsigned char *b64_decode(const char *src, size_t len);

#ifdef __cplusplus
}
#endif
