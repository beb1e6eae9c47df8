// The one web context of the process's views: ephemeral, so previews leave
// no cookies, caches or site data behind.
#pragma once

#include <webkit2/webkit2.h>

namespace sorvane::platform::webview {

WebKitWebContext *shared_web_context();

}  // namespace sorvane::platform::webview
