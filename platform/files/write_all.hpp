#pragma once

#include <string_view>

namespace sorvane::platform {

// Writes every byte to the descriptor, resuming after interruptions and short
// writes; false when a write fails (errno tells why).
bool write_all(int fd, std::string_view bytes);

}  // namespace sorvane::platform
