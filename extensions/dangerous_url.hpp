// Whether a link or image URL must be suppressed in pages that do not allow
// raw HTML: scripts and local files could otherwise run or leak from a
// document.
#pragma once

#include <string_view>

namespace sorvane::extensions {

// True for the schemes javascript:, vbscript:, file: and data: (any letter
// case), except data URLs of the image types png, gif, jpeg and webp.
bool is_dangerous_url(std::string_view url);

}  // namespace sorvane::extensions
