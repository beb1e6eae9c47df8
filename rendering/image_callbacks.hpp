// The two callbacks that every render hands to the "inlineimage" extension:
// the MIME type of an image file, and the rewriting of raw HTML so that its
// local img sources become data URLs too. Both are installed with a null
// context and reach the settings only through Settings::shared().
#pragma once

#include "extensions/inlineimage.h"

namespace sorvane::rendering {

// The file's type by content, from the magic database of the resource bundle
// (the library's default database when the bundle has none); malloc'd or NULL.
char *mimeTypeCallback(const char *path, void *context);

// The same for the bytes the extension has already read from the file, so
// that each image is read once.
char *mime_type_of_bytes_callback(const char *path, const unsigned char *bytes, size_t length, void *context);

// Gives every local img of the HTML a data URL as its source. Only the src
// values are replaced inside the original text, so markup that the HTML parser
// would repair (a div closed in a later block, a td outside a table) stays as
// written. *out is set only when at least one source was replaced.
void unsafeHTMLProcessorCallback(cmark_syntax_extension *extension, const char *html, const char *workingDirectory,
                                 void *context, char **out);

}  // namespace sorvane::rendering
