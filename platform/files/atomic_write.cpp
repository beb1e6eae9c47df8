#include "platform/files/atomic_write.hpp"

#include "platform/files/write_all.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::platform {

namespace {

mode_t current_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t mode_for(const std::filesystem::path &target, const AtomicWriteOptions &options) {
  struct stat existing{};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
  return options.apply_umask ? (options.new_file_mode & ~current_umask()) : options.new_file_mode;
}

// A rename is durable only once the folder that holds the entry is synced.
bool sync_folder(const std::filesystem::path &folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path &target) {
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ >= 0) path_ = pattern;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile &) = delete;
  TemporaryFile &operator=(const TemporaryFile &) = delete;

  int fd() const { return fd_; }
  const std::string &path() const { return path_; }
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void keep() { path_.clear(); }  // renamed into place

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace

std::string write_file_atomically(const std::filesystem::path &target, std::string_view bytes,
                                  const AtomicWriteOptions &options) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const mode_t mode = mode_for(target, options);
  TemporaryFile temporary(folder / target.filename());
  if (temporary.fd() < 0) return std::strerror(errno);
  if (::fchmod(temporary.fd(), mode) != 0 || !write_all(temporary.fd(), bytes) ||
      (options.durable && ::fsync(temporary.fd()) != 0)) {
    return std::strerror(errno);
  }
  if (!temporary.close()) return std::strerror(errno);
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) return std::strerror(errno);
  temporary.keep();
  if (options.durable && !sync_folder(folder)) return std::strerror(errno);
  return {};
}

}  // namespace sorvane::platform
