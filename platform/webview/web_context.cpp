#include "platform/webview/web_context.hpp"

namespace sorvane::platform::webview {

WebKitWebContext *shared_web_context() {
  // Kept for the life of the process: every view of it uses this context.
  static WebKitWebContext *const context = [] {
    WebKitWebContext *made = webkit_web_context_new_ephemeral();
    webkit_web_context_set_cache_model(made, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    return made;
  }();
  return context;
}

}  // namespace sorvane::platform::webview
