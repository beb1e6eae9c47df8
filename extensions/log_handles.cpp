#include "extensions/log_handles.h"

#include "platform/product.h"

namespace {

// Renders never overlap, so a plain cache is enough; the log layer itself is
// thread-safe and hands out the same handle for the same pair anyway.
sorvane_log *cached_handle(sorvane_log *&handle, const char *category) {
  if (handle == nullptr) {
    handle = sorvane_log_create(SORVANE_BUNDLE_IDENTIFIER, category);
  }
  return handle;
}

sorvane_log *image_log = nullptr;
sorvane_log *rendering_log = nullptr;
sorvane_log *heads_log = nullptr;
sorvane_log *emoji_log = nullptr;

}  // namespace

extern "C" sorvane_log *getLogForImageExt(void) { return cached_handle(image_log, "Inline Image Extension"); }
extern "C" sorvane_log *getLogCategory(void) { return cached_handle(rendering_log, "Rendering"); }
extern "C" sorvane_log *getLogForHeadsExt(void) { return cached_handle(heads_log, "Heads Extension"); }
extern "C" sorvane_log *getLogForEmojiExt(void) { return cached_handle(emoji_log, "Emoji Extension"); }
