// Replacing a file's contents so that readers see either the old file or the
// whole new one: a temporary file in the same folder, checked writes, then a
// rename over the target.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace sorvane::platform {

struct AtomicWriteOptions {
  // Mode of a file that does not exist yet, before the umask; an existing
  // file keeps its own mode.
  mode_t new_file_mode = 0666;
  bool apply_umask = true;
  // fsync the file and its folder before reporting success.
  bool durable = false;
};

// On failure, false with the reason in `error` ("No such file or directory",
// ...); the temporary file is removed and the target is untouched.
bool write_file_atomically(const std::filesystem::path &target, std::string_view bytes, std::string &error,
                           const AtomicWriteOptions &options = {});

}  // namespace sorvane::platform
