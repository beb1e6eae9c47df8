/*
 * Turns the image a request names into a malloc'd base64 data URL, or into NULL when it stays
 * outside the page. The request's URL becomes a file name, then a path, and the path becomes a key
 * into the current pass, which remembers one outcome per key. Only an unknown key leads to the
 * disk, where size, budget and type are tested before the bytes are encoded. A remembered outcome
 * is either a finished data URL, charged to the page's budget at each use, or a report that is
 * repeated at each use.
 */
#include "extensions/inlineimage_data_url.hpp"
#include "extensions/inlineimage_pass.hpp"
#include "platform/file_descriptor.hpp"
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
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::extensions::inlineimage {
namespace {

// With this mode get_mime reads the content even when the name is known, and returns NULL when
// both give a type but the major types differ; a text file renamed to look like a picture can then
// fail the image test.
constexpr int kMimeByNameAndContent = 2;

using OwnedText = sorvane::platform::HeapText;

platform::log::Handle image_log() { return platform::log::Handle(getLogForImageExt()); }

// The error number comes in as an argument because a report can run long after the failure, when
// errno may hold something else.
void report_cannot_open(const std::string &file, int error) {
  image_log().error("Unable to open file %{private}s: %{public}s (%{public}d)!", file, std::strerror(error), error);
  std::fprintf(stderr, "Unable to open file %s: %s (#%d)!\n", file.c_str(), std::strerror(error), error);
}

void report_not_an_image(const std::string &file, const char *mime) {
  image_log().error("%{private}s (%{public}s) is not an image!", file, mime);
  std::fprintf(stderr, "%s (%s) is not an image!\n", file.c_str(), mime != nullptr ? mime : "(null)");
}

void report_cannot_read(const std::string &file, int error) {
  image_log().error("Error to get magic for file %{private}s:, %{public}s (%{public}d)!", file, std::strerror(error),
                    error);
  std::fprintf(stderr, "Error to get magic for file %s: %s (#%d)!\n", file.c_str(), std::strerror(error), error);
}

// A null text, which here means that no type was found, counts as not matching.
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
  // A text without a host is taken whole as a file name, so "img/a.png" passes through unchanged.
  if (!parts.host.empty()) {
    return std::nullopt;
  }
  return text;
}

// With the folder "/docs", "img/a.png" becomes "/docs/img/a.png", while "/tmp/a.png" stays as it
// is. An empty name stays empty too, so that it fails to open instead of naming the folder itself.
// The empty-folder test must also come before back(), which needs at least one character.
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

void report_too_large(const std::string &file, std::size_t bytes) {
  const std::string size = std::to_string(bytes);
  const std::string limit = std::to_string(kMaxImageBytes);
  image_log().error("Image %{private}s is too large to embed: %{public}s bytes, more than %{public}s!", file, size,
                    limit);
  std::fprintf(stderr, "Image %s is too large to embed: %s bytes, more than %s!\n", file.c_str(), size.c_str(),
               limit.c_str());
}

void report_over_budget(const std::string &file) {
  const std::string limit = std::to_string(kPageImageBytes);
  image_log().error("Image %{private}s is not embedded: the page's images would take more than %{public}s bytes!",
                    file, limit);
  std::fprintf(stderr, "Image %s is not embedded: the page's images would take more than %s bytes!\n", file.c_str(),
               limit.c_str());
}

using Outcome = ImagePass::Outcome;

// The report must hold a callable, even one that does nothing, since data_url_or_null calls it
// without a test and an empty std::function would throw. Reports capture copies, because the
// outcome is kept in the pass after first_look and its arguments are gone.
Outcome failure(std::function<void()> report) {
  Outcome outcome;
  outcome.report = std::move(report);
  return outcome;
}

// Only regular files: a FIFO would block the render and a directory or device
// has no meaningful size. 0, or the error number of the failure.
int readable_regular_file(const std::string &path, struct stat &status) {
  if (::access(path.c_str(), R_OK) != 0 || ::stat(path.c_str(), &status) != 0) {
    return errno;
  }
  if (!S_ISREG(status.st_mode)) {
    return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
  }
  return 0;
}

// The returned text is malloc'd on both routes and is owned from here on by the OwnedText.
OwnedText mime_type_of(const std::string &path, const ImageRequest &request) {
  if (request.mime_callback != nullptr) {
    return OwnedText(request.mime_callback(path.c_str(), request.mime_context));
  }
  return OwnedText(get_mime(path.c_str(), kMimeByNameAndContent));
}

// The whole file, of at most the image limit; a short read counts as a
// failure so that no partial image is ever embedded. 0, or the error number.
int read_whole_file(const std::string &path, std::vector<unsigned char> &bytes) {
  const platform::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0) {
    return errno;
  }
  // The file may have changed since it was looked at.
  if (!S_ISREG(status.st_mode) || static_cast<std::size_t>(status.st_size) > kMaxImageBytes) {
    return EINVAL;
  }
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t filled = 0;
  // A read may deliver less than asked, so the loop goes on from what is filled. An end of file
  // before the expected size means that the file shrank in the meantime, and is reported as EIO.
  while (filled < bytes.size()) {
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return got < 0 ? errno : EIO;
    }
    filled += static_cast<std::size_t>(got);
  }
  return 0;
}

std::string compose_data_url(const char *mime, const char *base64) {
  return std::string("data:") + mime + ";base64," + base64;
}

// Asks about the prefix with no data behind it, so the type can be refused before the bytes are
// encoded.
bool renderer_keeps(const char *mime) {
  return !is_dangerous_url(std::string("data:") + mime + ";base64,");
}

// What comes of one file the first time the render names it.
Outcome first_look(const std::string &path, const std::string &file, const ImageRequest &request,
                   const ImagePass &pass) {
  struct stat status {};
  if (const int error = readable_regular_file(path, status)) {
    return failure([file, error] { report_cannot_open(file, error); });
  }
  // Size and budget are tested on the stat result, before a buffer is allocated. A file of exactly
  // 16777216 bytes passes the first test, one byte more does not.
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size > kMaxImageBytes) {
    return failure([file, size] { report_too_large(file, size); });
  }
  if (!pass.affords(size)) {
    return failure([file] { report_over_budget(file); });
  }
  // With a lookup by bytes the file is read first, and only once.
  const inlineimage_mime_bytes_callback by_bytes = pass.mime_bytes_callback();
  std::vector<unsigned char> bytes;
  if (by_bytes != nullptr) {
    if (const int error = read_whole_file(path, bytes)) {
      return failure([file, error] { report_cannot_read(file, error); });
    }
  }
  // A bytes lookup on the pass takes precedence over the request's own callback. Without one, the
  // type is settled by path first, so a file that is not an image is never loaded whole here.
  const OwnedText mime = by_bytes != nullptr
                             ? OwnedText(by_bytes(path.c_str(), bytes.data(), bytes.size(), pass.mime_bytes_context()))
                             : mime_type_of(path, request);
  if (!starts_with(mime.get(), "image/")) {
    const std::string type = mime ? mime.get() : "(null)";
    return failure([file, type] { report_not_an_image(file, type.c_str()); });
  }
  // Refused without a message: the image is readable, and merely keeps its own URL on this page.
  if (request.only_types_safe_without_raw_html && !renderer_keeps(mime.get())) {
    return failure([] {});
  }
  if (by_bytes == nullptr) {
    if (const int error = read_whole_file(path, bytes)) {
      return failure([file, error] { report_cannot_read(file, error); });
    }
  }
  // The encoder returns NULL on failure, which must be caught before the text is joined into a
  // std::string.
  const OwnedText base64(b64_encode(bytes.data(), bytes.size()));
  if (!base64) {
    return failure([] {});
  }
  Outcome outcome;
  outcome.data_url = compose_data_url(mime.get(), base64.get());
  // The count is of the file's bytes, before base64 makes four characters out of three, and it is
  // the amount spent at each use.
  outcome.bytes = bytes.size();
  return outcome;
}

char *data_url_or_null(const ImageRequest &request) {
  const std::optional<std::string> file = local_file_of(request.url);
  if (!file) {
    return nullptr;
  }
  const std::string path = resolved_against(*file, request.base_directory);
  // Declared ahead of the outcome pointer because the outcome lives in the pass: a local pass has
  // to last until the text has been copied at the end.
  std::optional<ImagePass> own;  // a call outside a render is a render of one image
  ImagePass &pass = ImagePass::current() != nullptr ? *ImagePass::current() : own.emplace();
  // Which types are kept depends on the request; the rest on the file alone.
  const std::string key = path + (request.only_types_safe_without_raw_html ? "\n/safe" : "\n/any");
  const Outcome *outcome = pass.known(key);
  if (outcome == nullptr) {
    outcome = &pass.remember(key, first_look(path, *file, request, pass));
  }
  if (!outcome->data_url) {
    outcome->report();
    return nullptr;
  }
  // Reuse saves the reading but not the space, so each use is charged. A 10 MiB image named seven
  // times is embedded six times, for 60 MiB; the seventh is refused and takes nothing, which
  // leaves room for a 4 MiB image. The earlier affords test cannot replace this one, since it runs
  // only on the first look.
  if (!pass.spend(outcome->bytes)) {
    report_over_budget(*file);
    return nullptr;
  }
  return ::strdup(outcome->data_url->c_str());
}

}  // namespace

// The url must not be NULL, because a std::string is built from it. Standard exceptions stop here,
// as callers may be C code that cannot unwind them.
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
  // The base directory stays NULL, so a relative path resolves against the process's current
  // directory, and types are not limited to those kept without raw HTML.
  sorvane::extensions::inlineimage::ImageRequest request;
  request.url = url;
  request.mime_callback = mimeCallback;
  request.mime_context = mimeContext;
  return sorvane::extensions::inlineimage::data_url_for(request);
}
