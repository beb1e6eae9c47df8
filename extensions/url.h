/*
 * Splits a URL text into protocol, host, path and query, so that a local file
 * reference can be told from a remote address.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Stores a malloc'd copy of each part (an empty text when the part is empty);
 * the caller frees all four. text must not be NULL. */
void parse_url(const char *text, char **protocol, char **host, char **path, char **query);

#ifdef __cplusplus
}
#endif
