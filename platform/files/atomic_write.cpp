#include "platform/files/atomic_write.hpp"

#include "platform/file_descriptor.hpp"
#include "platform/files/write_all.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::platform {

namespace {

// The mode the new contents must end with, when the creation mode (filtered
// by the kernel through the umask) is not enough: an existing file keeps its
// own mode, and a caller may ask for an exact mode.
std::optional<mode_t> mode_to_force(const std::filesystem::path &target, const AtomicWriteOptions &options) {
  struct stat existing{};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
  if (!options.apply_umask) return options.new_file_mode;
  return std::nullopt;
}

std::string random_suffix() {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string suffix(6, ' ');
  for (char &c : suffix) c = letters[pick(generator)];
  return suffix;
}

// A rename is durable only once the folder that holds the entry is synced.
bool sync_folder(const std::filesystem::path &folder) {
  const FileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return handle && ::fsync(handle.get()) == 0;
}

class TemporaryFile {
 public:
  // Created with the caller's mode so that the kernel applies the umask: reading
  // the umask means setting it, which races with other threads creating files.
  TemporaryFile(const std::filesystem::path &target, mode_t mode) {
    const std::string stem = (target.parent_path() / ("." + target.filename().string() + ".")).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string candidate = stem + random_suffix();
      fd_.reset(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
      if (fd_) {
        path_ = std::move(candidate);
        return;
      }
      if (errno != EEXIST) return;
    }
  }
  ~TemporaryFile() {
    fd_.reset();
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile &) = delete;
  TemporaryFile &operator=(const TemporaryFile &) = delete;

  int fd() const { return fd_.get(); }
  const std::string &path() const { return path_; }
  bool close() { return fd_.close(); }
  void keep() { path_.clear(); }  // renamed into place

 private:
  FileDescriptor fd_;
  std::string path_;
};

}  // namespace

bool write_file_atomically(const std::filesystem::path &target, std::string_view bytes, std::string &error,
                           const AtomicWriteOptions &options) {
  const auto fail = [&error] {
    error = std::strerror(errno);
    return false;
  };
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const std::optional<mode_t> forced_mode = mode_to_force(target, options);
  // A forced mode is set once the file is ours; until then only we may read it.
  TemporaryFile temporary(folder / target.filename(), forced_mode ? mode_t{0600} : options.new_file_mode);
  if (temporary.fd() < 0) return fail();
  if ((forced_mode && ::fchmod(temporary.fd(), *forced_mode) != 0) || !write_all(temporary.fd(), bytes) ||
      (options.durable && ::fsync(temporary.fd()) != 0)) {
    return fail();
  }
  if (!temporary.close()) return fail();
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) return fail();
  temporary.keep();
  if (options.durable && !sync_folder(folder)) return fail();
  return true;
}

}  // namespace sorvane::platform
