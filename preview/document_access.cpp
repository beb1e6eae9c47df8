#include "preview/document_access.hpp"

#include "platform/fd_owner.hpp"
#include "platform/uti/type_identifier.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace sorvane::preview {

namespace fs = std::filesystem;

UnreadableDocument::UnreadableDocument(const fs::path &file, const std::string &reason)
    : std::runtime_error("cannot read " + file.string() + ": " + reason) {}

void ensure_readable(const fs::path &file) {
  // Non-blocking, so that a FIFO named as the document cannot hold the window.
  const platform::FdOwner descriptor(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!descriptor) throw UnreadableDocument(file, std::generic_category().message(errno));
  struct stat status {};
  if (::fstat(descriptor.get(), &status) != 0) throw UnreadableDocument(file, std::generic_category().message(errno));
  if (S_ISDIR(status.st_mode)) throw UnreadableDocument(file, std::generic_category().message(EISDIR));
  if (!S_ISREG(status.st_mode)) throw UnreadableDocument(file, "not a regular file");
}

std::vector<fs::path> document_files(const fs::path &url) {
  if (platform::type_identifier(url) == platform::kTextBundleType) return {url / "text.md", url / "text.markdown"};
  return {url};
}

}  // namespace sorvane::preview
