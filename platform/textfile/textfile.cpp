/*
 * Loads a regular file up to a size limit and, separately, turns raw bytes into UTF-8 text.
 * Reading returns the bytes undecoded; decode_text then chooses the encoding by the byte order
 * mark and leaves all input without a UTF-16 mark to decode_utf8. The steps share no state, and
 * each reports failure as an empty optional without a reason.
 */
#include "platform/textfile/textfile.hpp"

#include "platform/glib_owners.hpp"

#include <cerrno>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::platform {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor &) = delete;
  FileDescriptor &operator=(const FileDescriptor &) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Appends until end of file. The limit covers what out already holds: with a limit of 10 and 8
// bytes held, a read of 3 more fails.
bool read_all(int fd, std::size_t limit, std::string &out) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      // A signal interrupted the call before it read anything, so it is simply repeated.
      if (errno == EINTR) continue;
      return false;
    }
    if (count == 0) return true;
    if (out.size() + static_cast<std::size_t>(count) > limit) return false;  // grew while reading
    out.append(buffer, static_cast<std::size_t>(count));
  }
}

std::optional<std::string> convert_utf16(std::string_view bytes, const char *encoding) {
  gsize written = 0;
  GTextOwner converted(
      g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", encoding, nullptr, &written, nullptr));
  if (!converted) return std::nullopt;
  // The explicit length keeps NUL characters inside the converted text.
  return std::string(converted.get(), written);
}

}  // namespace

std::optional<std::string> read_regular_file(const std::filesystem::path &path, std::size_t limit) {
  // Non-blocking, so that opening a FIFO does not wait for a writer; the
  // fstat below then turns it away.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return std::nullopt;
  struct stat status{};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  // Checked before the reserve below, so a huge file is refused without allocating for it.
  if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) > limit) return std::nullopt;
  std::string contents;
  contents.reserve(static_cast<std::size_t>(status.st_size));
  if (!read_all(file.get(), limit, contents)) return std::nullopt;
  return contents;
}

std::optional<std::string> decode_utf8(std::string_view bytes) {
  constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(utf8_bom)) bytes.remove_prefix(utf8_bom.size());
  // This check also fails on NUL bytes, so such input is refused.
  if (!g_utf8_validate_len(bytes.data(), bytes.size(), nullptr)) return std::nullopt;
  return std::string(bytes);
}

std::optional<std::string> decode_text(std::string_view bytes) {
  // The mark is cut off because an encoding name with a fixed byte order would convert it as an
  // ordinary character.
  if (bytes.starts_with("\xFF\xFE")) return convert_utf16(bytes.substr(2), "UTF-16LE");
  if (bytes.starts_with("\xFE\xFF")) return convert_utf16(bytes.substr(2), "UTF-16BE");
  return decode_utf8(bytes);
}

}  // namespace sorvane::platform
