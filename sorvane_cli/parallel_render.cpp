#include "sorvane_cli/parallel_render.hpp"

#include "platform/files/folder.hpp"
#include "platform/files/write_all.hpp"
#include "sorvane_cli/output_capture.hpp"
#include "sorvane_cli/page_record.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>

namespace sorvane::cli {

namespace fs = std::filesystem;

namespace {

// Pages rendered ahead of the one the parent waits for, per worker: enough
// that a long file does not hold the others up.
constexpr std::size_t kAheadPerWorker = 4;

std::size_t usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<std::size_t>(CPU_COUNT(&set));
}

// Away from 0, 1 and 2, which a worker points elsewhere.
platform::FileDescriptor above_standard_streams(int fd) {
  platform::FileDescriptor owned(fd);
  if (!owned || fd > STDERR_FILENO) return owned;
  return platform::FileDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
}

bool read_index(int socket, std::size_t &index) {
  char *bytes = reinterpret_cast<char *>(&index);
  std::size_t got = 0;
  while (got < sizeof index) {
    const ssize_t n = ::read(socket, bytes + got, sizeof index - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

// The pages in the destination folder that the parent is about to replace,
// held open by the worker that rendered the new ones: the last reference to a
// replaced file frees its blocks, and that is then the worker's work, side by
// side with the others, rather than the parent's, file after file.
class ReplacedPages {
 public:
  void hold(const RunState &state, const fs::path &argument) {
    if (!state.dest || !platform::is_folder(*state.dest)) return;
    const fs::path page = *state.dest / page_file_name(argument);
    // A device is never opened: opening one may act on it.
    struct stat info {};
    if (::lstat(page.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    platform::FileDescriptor file(::open(page.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    // The oldest is long replaced: the parent writes in file order.
    if (held_.size() == kHeldPages) held_.pop_front();
    held_.push_back(std::move(file));
  }

 private:
  // Well below the usual limit of open files, which the renders need too.
  static constexpr std::size_t kHeldPages = 64;
  std::deque<platform::FileDescriptor> held_;
};

RenderedPage render_ahead(const RunState &state, std::size_t index, OutputCapture &capture) {
  const fs::path &argument = state.files[index];
  const fs::path source = source_of(argument);
  if (!is_readable(source)) return {RenderedPage::Outcome::unreadable, source, {}, {}, {}};
  RenderedPage page = render_page(state, argument, source);
  capture.take(page.out, page.err);
  return page;
}

// A worker's life: files by index from the parent, pages back, until the
// parent closes its end.
[[noreturn]] void serve(const RunState &state, int socket) {
  try {
    OutputCapture capture;
    ReplacedPages replaced;
    std::size_t index = 0;
    if (capture.start()) {
      while (read_index(socket, index) && index < state.files.size()) {
        const RenderedPage page = render_ahead(state, index, capture);
        replaced.hold(state, state.files[index]);
        if (!platform::write_all(socket, encode_page(index, page))) break;
      }
    }
  } catch (...) {
    // Out of memory, say: the parent renders the file itself.
  }
  // exit, not _exit: the library removes the process's own folder at exit.
  std::exit(0);
}

void reap(pid_t pid) {
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::size_t worker_count(const RunState &state, std::size_t first) {
  const std::size_t files = state.files.size() > first ? state.files.size() - first : 0;
  const std::size_t cores = usable_cores();
  return files < 2 || cores < 2 ? 0 : std::min(files, cores);
}

PageWorkers::PageWorkers(const RunState &state, std::size_t first, std::size_t count)
    : state_(state), next_(first), waiting_(first) {
  try {
    start(count);
  } catch (const std::exception &) {
    // The workers started share the files.
  }
}

PageWorkers::~PageWorkers() {
  for (Worker &worker : workers_) {
    // A page still being rendered is no longer wanted.
    if (worker.socket && worker.handed && worker.pid > 0) ::kill(worker.pid, SIGTERM);
    worker.socket.reset();
  }
  for (const Worker &worker : workers_)
    if (worker.pid > 0) reap(worker.pid);
}

void PageWorkers::start(std::size_t count) {
  workers_.reserve(count);
  std::fflush(nullptr);  // nothing buffered may be written again by a worker
  while (workers_.size() < count) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    platform::FileDescriptor parent_end = above_standard_streams(ends[0]);
    platform::FileDescriptor worker_end = above_standard_streams(ends[1]);
    if (!parent_end || !worker_end) return;
    // In place before the fork: nothing may fail between the fork and the record.
    Worker &worker = workers_.emplace_back();
    worker.socket = std::move(parent_end);
    const pid_t pid = ::fork();
    if (pid < 0) {
      workers_.pop_back();
      return;
    }
    if (pid == 0) {
      for (Worker &sibling : workers_) sibling.socket.reset();
      serve(state_, worker_end.get());
    }
    worker.pid = pid;
    hand_out();  // at work while the next ones are forked
  }
}

void PageWorkers::hand_out() {
  const std::size_t limit = std::min(state_.files.size(), waiting_ + kAheadPerWorker * workers_.size());
  for (Worker &worker : workers_) {
    if (next_ >= limit) return;
    if (!worker.socket || worker.handed) continue;
    const std::size_t index = next_;
    if (::send(worker.socket.get(), &index, sizeof index, MSG_NOSIGNAL) != sizeof index) {
      lose(worker);
      continue;
    }
    worker.handed = index;
    ++next_;
  }
}

bool PageWorkers::is_handed(std::size_t index) const {
  return std::any_of(workers_.begin(), workers_.end(),
                     [index](const Worker &worker) { return worker.socket && worker.handed == index; });
}

// Waits until some worker sends; false when none has anything to send.
bool PageWorkers::receive() {
  std::vector<pollfd> polled;
  std::vector<Worker *> senders;
  for (Worker &worker : workers_) {
    if (!worker.socket || !worker.handed) continue;
    polled.push_back({worker.socket.get(), POLLIN, 0});
    senders.push_back(&worker);
  }
  if (polled.empty()) return false;
  if (::poll(polled.data(), polled.size(), -1) < 0) return errno == EINTR;
  for (std::size_t i = 0; i < polled.size(); ++i) {
    if (polled[i].revents != 0) read_from(*senders[i]);
  }
  return true;
}

void PageWorkers::read_from(Worker &worker) {
  char buffer[1 << 16];
  const ssize_t got = ::read(worker.socket.get(), buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return;
  if (got <= 0) return lose(worker);
  worker.inbox.append(buffer, static_cast<std::size_t>(got));
  while (auto record = decode_page(worker.inbox)) {
    if (worker.handed != record->first) return lose(worker);
    received_.insert_or_assign(record->first, std::move(record->second));
    worker.handed.reset();
  }
}

// A worker that ended or broke the exchange: the file it had is the parent's.
void PageWorkers::lose(Worker &worker) {
  if (worker.pid > 0) ::kill(worker.pid, SIGTERM);
  worker.socket.reset();
}

std::optional<RenderedPage> PageWorkers::take(std::size_t index, const fs::path &source) {
  waiting_ = index;
  hand_out();
  while (!received_.contains(index) && is_handed(index) && receive()) hand_out();
  waiting_ = index + 1;
  const auto found = received_.find(index);
  std::optional<RenderedPage> page;
  if (found != received_.end()) {
    page = std::move(found->second);
    received_.erase(found);
  }
  hand_out();
  // A source made or changed by an earlier file's output is rendered afresh.
  if (page && (page->outcome == RenderedPage::Outcome::unreadable || page->source != source)) page.reset();
  return page;
}

}  // namespace sorvane::cli
