/*
 * Checks a document before it is rendered and works out the paths that rendering and following
 * use. A refusal is an exception whose text is already complete, so callers can show it as it
 * stands. The path functions open nothing.
 */
#include "preview/document_access.hpp"

#include "platform/file_descriptor.hpp"
#include "platform/uti/type_identifier.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace sorvane::preview {

namespace fs = std::filesystem;

UnreadableDocument::UnreadableDocument(const fs::path &file, const std::string &reason)
    : std::runtime_error("cannot read " + file.string() + ": " + reason) {}

namespace {

// "192.0 MiB (201326592 bytes)": in the units the bound is given in, and
// exact, for a file just above it.
std::string size_text(std::uintmax_t bytes) {
  char text[96];
  std::snprintf(text, sizeof text, "%.1f MiB (%ju bytes)", static_cast<double>(bytes) / (1024.0 * 1024.0), bytes);
  return text;
}

}  // namespace

OversizeDocument::OversizeDocument(const fs::path &file, std::uintmax_t size)
    : std::runtime_error("cannot show " + file.string() + ": it is " + size_text(size) +
                         ", more than the previewer renders (" +
                         std::to_string(kLargestDocument / (1024 * 1024)) + " MiB)") {}

void ensure_readable(const fs::path &file) {
  // Non-blocking, so that a FIFO named as the document cannot hold the window.
  const platform::FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!descriptor) throw UnreadableDocument(file, std::generic_category().message(errno));
  // The status is taken from the open descriptor, so it describes the file that was opened even if
  // its name is replaced meanwhile.
  struct stat status {};
  if (::fstat(descriptor.get(), &status) != 0) throw UnreadableDocument(file, std::generic_category().message(errno));
  // Opening a folder read-only succeeds, so its error has to be supplied here.
  if (S_ISDIR(status.st_mode)) throw UnreadableDocument(file, std::generic_category().message(EISDIR));
  if (!S_ISREG(status.st_mode)) throw UnreadableDocument(file, "not a regular file");
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  // The bound itself passes: 8388608 bytes are accepted, 8388609 are refused.
  if (size > kLargestDocument) throw OversizeDocument(file, size);
}

fs::path absolute_document_path(const fs::path &named) {
  std::error_code error;
  const fs::path absolute = fs::absolute(named, error);
  if (error) return named;
  fs::path result;
  // "/a/./b/../c.md" becomes "/a/b/../c.md".
  for (const fs::path &part : absolute)
    if (part != ".") result /= part;
  return result;
}

std::vector<fs::path> document_files(const fs::path &url) {
  // Neither name is checked for existence, so a caller must expect one to be absent.
  if (platform::type_identifier(url) == platform::kTextBundleType) return {url / "text.md", url / "text.markdown"};
  return {url};
}

}  // namespace sorvane::preview
