// What the library knows a text by wherever it remembers something about it
// (a definition, a theme): its SHA-256 digest, so that two texts share an
// identity only when they are the same text, whichever files hold them.
#pragma once

#include <string>
#include <string_view>

namespace sorvane::tintara {

// "sha256:" and the digest in hexadecimal.
std::string content_identity(std::string_view text);

}  // namespace sorvane::tintara
