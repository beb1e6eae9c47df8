#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane::platform {

// True when something exists at the path (after links) that is neither a
// regular file nor a folder: a device, a FIFO or a socket. Such an output
// cannot be replaced by a renamed file without destroying it (/dev/null).
bool is_stream_file(const std::filesystem::path &path);

// Writes the bytes into an existing stream file as a shell redirection would;
// a FIFO without a reader is an error rather than a wait. On failure, false
// with the system's text in `error`.
bool write_into_stream_file(const std::filesystem::path &path, std::string_view bytes, std::string &error);

}  // namespace sorvane::platform
