#include "tools/support/tool_files.hpp"

#include "platform/files/atomic_write.hpp"
#include "platform/files/regular_file.hpp"

#include <cstddef>
#include <stdexcept>

namespace sorvane::tools {

namespace {

// The language data is trusted build input: the limit only keeps a wrong
// path (a disk image, say) from filling the memory.
constexpr std::size_t kInputLimit = 1024u * 1024u * 1024u;

}  // namespace

std::string read_input_file(const std::filesystem::path &path) {
  std::string text, error;
  if (!platform::read_regular_file(path, kInputLimit, text, error)) throw std::runtime_error(error);
  return text;
}

void write_output_file(const std::filesystem::path &path, std::string_view bytes) {
  std::string error;
  if (!platform::write_file_atomically(path, bytes, error)) {
    throw std::runtime_error("cannot write " + path.string() + ": " + error);
  }
}

}  // namespace sorvane::tools
