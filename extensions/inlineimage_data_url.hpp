// The data URL of one local image, shared by get_base64_image and the
// post-processing pass of the "inlineimage" extension.
#pragma once

#include "extensions/inlineimage.h"

namespace sorvane::extensions::inlineimage {

struct ImageRequest {
  const char *url = nullptr;
  // Folder against which a relative file resolves; NULL or empty for the
  // current directory. Resolving here leaves the process's directory alone.
  const char *base_directory = nullptr;
  inlineimage_mime_callback mime_callback = nullptr;
  void *mime_context = nullptr;
  // Pages without raw HTML keep only the data URLs that the renderer lets
  // through; other images then keep their own URL.
  bool only_types_safe_without_raw_html = false;
};

// malloc'd "data:<type>;base64,<text>" or NULL; failures are reported to the
// log and to standard error.
char *data_url_for(const ImageRequest &request);

}  // namespace sorvane::extensions::inlineimage
