#include "tintara/process_folder.hpp"

#include "platform/c_owner.hpp"
#include "platform/file_descriptor.hpp"
#include "platform/files/folder.hpp"
#include "tintara/background_removal.hpp"
#include "tintara/folder_removal.hpp"
#include "tintara/tintara.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace sorvane::tintara {

namespace {

using sorvane::platform::FileDescriptor;

constexpr const char kNamePrefix[] = "tintara-";
constexpr const char kLockName[] = ".lock";
constexpr const char kLockBeingMade[] = ".lock-new";

// What the signal-safe removal reads: plain data, the path written while the
// owner is 0.
char signal_folder[PATH_MAX];
std::atomic<pid_t> signal_owner{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

// The lock file goes last: a process that ends while removing its folder (a
// signal, SIGKILL) leaves the lock file, by which a later process knows the
// folder for abandoned and removes it; without it the folder stays for good.
void remove_with_lock_last(const char *path) noexcept { remove_folder_tree_last(path, kLockName); }

// The user's runtime folder when no one else can look into it.
std::string private_runtime_folder() {
  const char *folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder == nullptr || *folder != '/') return {};
  struct stat info {};
  if (::stat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & 07777) != 0700)
    return {};
  return folder;
}

std::string failure_in(const std::string &place) { return place + " (" + std::strerror(errno) + ")"; }

// A new folder in `place` with its lock held. The lock file gets its name only
// once it is locked, so that no process takes a folder still being made for
// an abandoned one.
bool make_locked_folder(const std::string &place, std::string &path, FileDescriptor &lock, std::string &failure) {
  std::string pattern = place + "/" + kNamePrefix + "XXXXXX";
  if (pattern.size() + sizeof kLockBeingMade + 1 >= sizeof signal_folder) {
    errno = ENAMETOOLONG;
    failure = failure_in(place);
    return false;
  }
  if (::mkdtemp(pattern.data()) == nullptr) {
    failure = failure_in(place);
    return false;
  }
  const std::string being_made = pattern + "/" + kLockBeingMade;
  FileDescriptor made(::open(being_made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!made || ::flock(made.get(), LOCK_EX) != 0 ||
      ::rename(being_made.c_str(), (pattern + "/" + kLockName).c_str()) != 0) {
    failure = failure_in(place);
    made.reset();
    remove_folder_tree(pattern.c_str());
    return false;
  }
  path = std::move(pattern);
  lock = std::move(made);
  return true;
}

// Whether the folder's process has ended: its lock file exists and nothing
// holds its lock. The lock is taken for the removal that follows.
bool abandoned(int place, const char *name, FileDescriptor &lock) {
  FileDescriptor folder(::openat(place, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!folder || ::fstat(folder.get(), &info) != 0 || info.st_uid != ::geteuid()) return false;
  lock.reset(::openat(folder.get(), kLockName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  return lock && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0;
}

class ProcessFolder {
 public:
  ProcessFolder() = default;
  ProcessFolder(const ProcessFolder &) = delete;
  ProcessFolder &operator=(const ProcessFolder &) = delete;
  ~ProcessFolder() {
    if (owner_ != ::getpid() || path_.empty()) return;
    signal_owner = 0;
    remove_with_lock_last(path_.c_str());
  }

  const std::string &path() {
    std::lock_guard lock(mutex_);
    // A cleaner of the temporary folder may remove it under a long-lived process.
    if (owner_ != ::getpid() || !platform::is_folder(path_, platform::FolderLinks::refuse)) make();
    return path_;
  }

  std::string failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  void make() {
    signal_owner = 0;
    path_.clear();
    lock_.reset();  // a forked child lets go of its parent's lock
    failure_.clear();
    std::string tried;
    for (const std::string &place : process_folder_places()) {
      std::string failure;
      if (make_locked_folder(place, path_, lock_, failure)) return made_in(place);
      tried += (tried.empty() ? "" : ", ") + failure;
    }
    failure_ = "cannot make a folder for the highlighting engine in " + tried;
  }

  void made_in(const std::string &place) {
    std::memcpy(signal_folder, path_.c_str(), path_.size() + 1);
    signal_owner = ::getpid();
    if (owner_ != ::getpid() || swept_place_ != place) {
      run_later([place] { remove_abandoned_folders(place); });
      swept_place_ = place;
    }
    owner_ = ::getpid();
  }

  std::mutex mutex_;
  pid_t owner_ = 0;
  std::string path_;
  FileDescriptor lock_;
  std::string failure_;
  std::string swept_place_;
};

ProcessFolder &the_folder() {
  static ProcessFolder folder;
  return folder;
}

}  // namespace

const std::string &process_folder() { return the_folder().path(); }

std::string process_folder_failure() { return the_folder().failure(); }

std::vector<std::string> process_folder_places() {
  std::vector<std::string> places;
  if (std::string runtime = private_runtime_folder(); !runtime.empty()) places.push_back(std::move(runtime));
  if (const char *temporary = std::getenv("TMPDIR"); temporary != nullptr && *temporary == '/')
    places.emplace_back(temporary);
  places.emplace_back("/tmp");
  for (std::string &place : places) {
    while (place.size() > 1 && place.back() == '/') place.pop_back();
  }
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places;
}

void remove_process_folder() noexcept {
  const pid_t owner = signal_owner;
  if (owner != 0 && owner == ::getpid()) remove_with_lock_last(signal_folder);
}

void remove_abandoned_folders(const std::string &place) {
  const sorvane::platform::COwner<DIR, ::closedir> entries(::opendir(place.c_str()));
  if (!entries) return;
  while (const dirent *entry = ::readdir(entries.get())) {
    if (std::strncmp(entry->d_name, kNamePrefix, sizeof kNamePrefix - 1) != 0) continue;
    if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
    FileDescriptor lock;
    if (!abandoned(::dirfd(entries.get()), entry->d_name, lock)) continue;
    const std::string path = place + "/" + entry->d_name;
    remove_with_lock_last(path.c_str());
  }
}

}  // namespace sorvane::tintara

extern "C" void highlight_remove_process_folder(void) { sorvane::tintara::remove_process_folder(); }
