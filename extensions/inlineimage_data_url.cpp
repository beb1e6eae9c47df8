#include "extensions/inlineimage_data_url.hpp"
#include "platform/heap_text.hpp"

#include "extensions/base64.h"
#include "extensions/dangerous_url.hpp"
#include "extensions/log_handles.h"
#include "extensions/mime.h"
#include "extensions/url.hpp"
#include "platform/log/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::extensions::inlineimage {
namespace {

constexpr int kMimeByNameAndContent = 2;

using OwnedText = sorvane::platform::HeapText;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor &) = delete;
  FileDescriptor &operator=(const FileDescriptor &) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

log::Handle image_log() { return log::Handle(getLogForImageExt()); }

void report_cannot_open(const std::string &file, int error) {
  image_log().error("Unable to open file %{private}s: %{public}s (%{public}d)!", file, std::strerror(error), error);
  std::fprintf(stderr, "Unable to open file %s: %s (#%d)!\n", file.c_str(), std::strerror(error), error);
}

void report_not_an_image(const std::string &file, const char *mime) {
  image_log().error("%{private}s (%{public}s) is not an image!", file, mime);
  std::fprintf(stderr, "%s (%s) is not an image!", file.c_str(), mime != nullptr ? mime : "(null)");
}

void report_cannot_read(const std::string &file, int error) {
  image_log().error("Error to get magic for file %{private}s:, %{public}s (%{public}d)!", file, std::strerror(error),
                    error);
  std::fprintf(stderr, "Error to get magic for file %s: %s (#%d)!\n", file.c_str(), std::strerror(error), error);
}

bool starts_with(const char *text, const char *prefix) {
  return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The file a URL names as written in the document, or nothing for a remote
// resource. No percent-decoding: the text is the file name.
std::optional<std::string> local_file_of(const std::string &text) {
  const url parts(text);
  if (parts.protocol == "file") {
    return parts.path;  // the host of a file URL is ignored
  }
  if (!parts.host.empty()) {
    return std::nullopt;
  }
  return text;
}

std::string resolved_against(const std::string &file, const char *base_directory) {
  if (base_directory == nullptr || *base_directory == '\0' || file.empty() || file.front() == '/') {
    return file;
  }
  std::string path(base_directory);
  if (path.back() != '/') {
    path += '/';
  }
  return path + file;
}

// Only regular files: a FIFO would block the render and a directory or device
// has no meaningful size.
bool is_readable_regular_file(const std::string &path, const std::string &file) {
  if (::access(path.c_str(), R_OK) != 0) {
    report_cannot_open(file, errno);
    return false;
  }
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    report_cannot_open(file, errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    report_cannot_open(file, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  return true;
}

OwnedText mime_type_of(const std::string &path, const ImageRequest &request) {
  if (request.mime_callback != nullptr) {
    return OwnedText(request.mime_callback(path.c_str(), request.mime_context));
  }
  return OwnedText(get_mime(path.c_str(), kMimeByNameAndContent));
}

// The whole file; a short read counts as a failure so that no partial image
// is ever embedded.
std::optional<std::vector<unsigned char>> read_whole_file(const std::string &path, const std::string &file) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0) {
    report_cannot_read(file, errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    report_cannot_read(file, EINVAL);
    return std::nullopt;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      report_cannot_read(file, got < 0 ? errno : EIO);
      return std::nullopt;
    }
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

char *compose_data_url(const char *mime, const char *base64) {
  const std::size_t size = 5 + std::strlen(mime) + 8 + std::strlen(base64) + 1;
  char *text = static_cast<char *>(std::malloc(size));
  if (text != nullptr) {
    std::snprintf(text, size, "data:%s;base64,%s", mime, base64);
  }
  return text;
}

bool renderer_keeps(const char *mime) {
  return !is_dangerous_url(std::string("data:") + mime + ";base64,");
}

char *data_url_or_null(const ImageRequest &request) {
  const std::optional<std::string> file = local_file_of(request.url);
  if (!file) {
    return nullptr;
  }
  const std::string path = resolved_against(*file, request.base_directory);
  if (!is_readable_regular_file(path, *file)) {
    return nullptr;
  }
  const OwnedText mime = mime_type_of(path, request);
  if (!starts_with(mime.get(), "image/")) {
    report_not_an_image(*file, mime.get());
    return nullptr;
  }
  if (request.only_types_safe_without_raw_html && !renderer_keeps(mime.get())) {
    return nullptr;
  }
  const std::optional<std::vector<unsigned char>> bytes = read_whole_file(path, *file);
  if (!bytes) {
    return nullptr;
  }
  const OwnedText base64(b64_encode(bytes->data(), bytes->size()));
  return base64 ? compose_data_url(mime.get(), base64.get()) : nullptr;
}

}  // namespace

char *data_url_for(const ImageRequest &request) {
  try {
    return data_url_or_null(request);
  } catch (const std::exception &) {
    return nullptr;  // an image too large for memory keeps its URL
  }
}

}  // namespace sorvane::extensions::inlineimage

extern "C" char *get_base64_image(const char *url, inlineimage_mime_callback mimeCallback, void *mimeContext) {
  if (url == nullptr) {
    return nullptr;
  }
  sorvane::extensions::inlineimage::ImageRequest request;
  request.url = url;
  request.mime_callback = mimeCallback;
  request.mime_context = mimeContext;
  return sorvane::extensions::inlineimage::data_url_for(request);
}
