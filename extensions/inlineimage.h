/*
 * The "inlineimage" parser extension: after parsing, every image that names a
 * readable local image file gets a data URL with the file's bytes, so that the
 * page carries its images inside itself. Raw HTML blocks and inline HTML can
 * be handed to a host callback that rewrites them.
 */
#pragma once

#include <cmark-gfm-extension_api.h>

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The MIME type of the file at path, malloc'd (the extension frees it), or
 * NULL when unknown. */
typedef char *(*inlineimage_mime_callback)(const char *path, void *context);

/* Rewrites the HTML text of one node: stores a malloc'd replacement in *out
 * (NULL on entry; the extension copies and frees it) or leaves it NULL to keep
 * the node as it is. workingDirectory is the document's folder or NULL. */
typedef void (*inlineimage_unsafe_html_processor_callback)(cmark_syntax_extension *extension, const char *html,
                                                            const char *workingDirectory, void *context,
                                                            char **out);

/* The MIME type of an image's bytes (length bytes at bytes, read from the file
 * at path), with the same result as the path callback; lets a file be read
 * once. */
typedef char *(*inlineimage_mime_bytes_callback)(const char *path, const unsigned char *bytes, size_t length,
                                                 void *context);

cmark_syntax_extension *create_inlineimage_extension(void);

/* The folder against which relative image paths resolve; NULL clears it. */
void cmark_syntax_extension_inlineimage_set_wd(cmark_syntax_extension *extension, const char *path);
/* A NULL callback selects the built-in lookup of get_mime. */
void cmark_syntax_extension_inlineimage_set_mime_callback(cmark_syntax_extension *extension,
                                                          inlineimage_mime_callback callback, void *context);
/* When set, asked instead of the path callback, with the bytes the extension
 * has read; NULL goes back to the path callback. */
void cmark_syntax_extension_inlineimage_set_mime_bytes_callback(cmark_syntax_extension *extension,
                                                                inlineimage_mime_bytes_callback callback,
                                                                void *context);
/* A NULL callback leaves HTML nodes alone. */
void cmark_syntax_extension_inlineimage_set_unsafe_html_processor_callback(
    cmark_syntax_extension *extension, inlineimage_unsafe_html_processor_callback callback, void *context);

/* Stored values (the folder text is borrowed), NULL while nothing is set. */
const char *cmark_syntax_extension_inlineimage_get_wd(cmark_syntax_extension *extension);
inlineimage_mime_callback cmark_syntax_extension_inlineimage_get_mime_callback(cmark_syntax_extension *extension);
void *cmark_syntax_extension_inlineimage_get_mime_context(cmark_syntax_extension *extension);
inlineimage_unsafe_html_processor_callback cmark_syntax_extension_inlineimage_get_unsafe_html_processor_callback(
    cmark_syntax_extension *extension);
void *cmark_syntax_extension_inlineimage_get_unsafe_html_context(cmark_syntax_extension *extension);

/* "data:<type>;base64,<bytes>" for the local image that url names (a path,
 * relative to the current directory, or a file:// URL), malloc'd; NULL for a
 * remote URL, a file that cannot be read or one that is not an image. With a
 * NULL mimeCallback the type comes from get_mime (name and content). */
char *get_base64_image(const char *url, inlineimage_mime_callback mimeCallback, void *mimeContext);

#ifdef __cplusplus
}
#endif
