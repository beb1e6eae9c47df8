#include "tintara/process_folder.hpp"

#include "platform/files/folder.hpp"
#include "tintara/folder_removal.hpp"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace sorvane::tintara {

namespace {

// The signals whose default action ends the process and that a process can
// catch: SIGKILL and SIGSTOP cannot be caught, the others do not end it.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};

// What the signal handler reads: plain data, set before it is installed.
char signal_folder[PATH_MAX];
volatile sig_atomic_t signal_owner = 0;

extern "C" void remove_folder_and_end(int signal) {
  if (::getpid() == signal_owner) remove_folder_tree(signal_folder);
  // The default action is back (SA_RESETHAND): the process ends as it would have.
  ::raise(signal);
}

void take_ending_signals() {
  for (const int signal : kEndingSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;  // the host's
    struct sigaction action {};
    action.sa_handler = remove_folder_and_end;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(signal, &action, nullptr);
  }
}

std::string temporary_root() {
  const char *root = std::getenv("TMPDIR");
  return (root != nullptr && *root == '/') ? root : "/tmp";
}

class ProcessFolder {
 public:
  ProcessFolder() = default;
  ProcessFolder(const ProcessFolder &) = delete;
  ProcessFolder &operator=(const ProcessFolder &) = delete;
  ~ProcessFolder() {
    if (owner_ == ::getpid() && !path_.empty()) remove_folder_tree(path_.c_str());
  }

  const std::string &path() {
    std::lock_guard lock(mutex_);
    // A cleaner of the temporary folder may remove it under a long-lived process.
    if (owner_ != ::getpid() || !platform::is_folder(path_, platform::FolderLinks::refuse)) make();
    return path_;
  }

 private:
  void make() {
    path_.clear();
    std::string pattern = temporary_root() + "/tintara-XXXXXX";
    if (pattern.size() >= sizeof signal_folder || ::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    owner_ = ::getpid();
    std::memcpy(signal_folder, path_.c_str(), path_.size() + 1);
    signal_owner = owner_;
    take_ending_signals();
  }

  std::mutex mutex_;
  pid_t owner_ = 0;
  std::string path_;
};

}  // namespace

const std::string &process_folder() {
  static ProcessFolder folder;
  return folder.path();
}

}  // namespace sorvane::tintara
