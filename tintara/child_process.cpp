#include "tintara/child_process.hpp"

#include "platform/c_owner.hpp"
#include "platform/file_descriptor.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char **environ;

namespace sorvane::tintara {

namespace {

using Fd = sorvane::platform::FileDescriptor;

struct Channel {
  Fd parent;
  Fd child;
};

// Standard input is a socket pair rather than a pipe: send() with MSG_NOSIGNAL
// then reports a child that stopped reading as EPIPE instead of raising
// SIGPIPE in the host process.
bool make_input_channel(Channel &channel) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
  channel.parent.reset(fds[0]);
  channel.child.reset(fds[1]);
  ::shutdown(fds[0], SHUT_RD);
  return true;
}

bool make_output_channel(Channel &channel) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  channel.parent.reset(fds[0]);
  channel.child.reset(fds[1]);
  return true;
}

void set_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

using SpawnActions = platform::CInPlace<posix_spawn_file_actions_t, posix_spawn_file_actions_destroy>;
using SpawnAttributes = platform::CInPlace<posix_spawnattr_t, posix_spawnattr_destroy>;

// The child starts with default signal handling and an empty signal mask,
// whatever the host process set up.
bool reset_signals(SpawnAttributes &attributes) {
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  return ::posix_spawnattr_setsigdefault(attributes.get(), &all) == 0 &&
         ::posix_spawnattr_setsigmask(attributes.get(), &none) == 0 &&
         ::posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
}

using Clock = std::chrono::steady_clock;

// How often a child's progress is asked: the time limit of a step is kept to
// within this.
constexpr auto kProgressTick = std::chrono::milliseconds(20);

// When the child is killed: the time limit after its start or its last step
// of progress, but never past the request's end.
class Deadline {
 public:
  explicit Deadline(const ChildRequest &request) : request_(request), step_start_(Clock::now()) { check(); }

  // A step taken since the last check moves the limit on.
  void check() {
    if (!request_.progress) return;
    if (const std::size_t steps = request_.progress(); steps > steps_) {
      steps_ = steps;
      step_start_ = Clock::now();
    }
  }
  bool at_end_by() const { return request_.end_by - step_start_ <= request_.time_limit; }
  Clock::time_point at() const { return at_end_by() ? request_.end_by : step_start_ + request_.time_limit; }
  bool passed() const { return Clock::now() >= at(); }
  // How long to wait for the child's outputs before looking again.
  int wait_ms() const {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at() - Clock::now());
    if (request_.progress) left = std::min<std::chrono::milliseconds>(left, kProgressTick);
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
  }

 private:
  const ChildRequest &request_;
  Clock::time_point step_start_;
  std::size_t steps_ = 0;
};

// Returns false when the time limit ran out first.
bool exchange(const ChildRequest &request, Fd &input, Fd &out, Fd &err, ChildResult &result, Deadline &deadline) {
  const std::string &data = request.input;
  size_t written = 0;
  if (data.empty()) input.reset();
  char buffer[65536];
  while (input || out || err) {
    pollfd fds[3];
    nfds_t count = 0;
    auto watch = [&](Fd &fd, short events) {
      if (fd) fds[count++] = pollfd{fd.get(), events, 0};
    };
    watch(input, POLLOUT);
    watch(out, POLLIN);
    watch(err, POLLIN);
    int ready = ::poll(fds, count, deadline.wait_ms());
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    deadline.check();
    if (ready == 0) {
      if (deadline.passed()) return false;
      continue;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (input && fds[i].fd == input.get()) {
        ssize_t n = ::send(input.get(), data.data() + written, data.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) written += static_cast<size_t>(n);
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == data.size()) input.reset();
        continue;
      }
      Fd &source = (out && fds[i].fd == out.get()) ? out : err;
      ssize_t n = ::read(source.get(), buffer, sizeof buffer);
      if (n > 0) {
        if (&source == &err) {
          result.err.append(buffer, static_cast<size_t>(n));
        } else if (request.keep_output) {
          result.out.append(buffer, static_cast<size_t>(n));
        }
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        source.reset();
      }
    }
    if (deadline.passed()) return false;
  }
  return true;
}

void record_status(int status, ChildResult &result) {
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

void reap(pid_t pid, ChildResult &result) {
  int status = 0;
  // A signal handler in the host can interrupt the wait; giving up then would leave a zombie.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  record_status(status, result);
}

void stop(pid_t pid, ChildResult &result, const Deadline &deadline) {
  result.timed_out = true;
  result.hit_end_by = deadline.at_end_by();
  ::kill(pid, SIGKILL);
  reap(pid, result);
}

// A child may close its outputs and still not end: it gets until the deadline.
void wait_for(pid_t pid, ChildResult &result, Deadline &deadline) {
  auto pause = std::chrono::microseconds(200);
  while (true) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      record_status(status, result);
      return;
    }
    if (done < 0 && errno != EINTR) return;
    deadline.check();
    if (deadline.passed()) break;
    ::usleep(static_cast<useconds_t>(pause.count()));
    pause = std::min(pause * 2, std::chrono::microseconds(20'000));
  }
  stop(pid, result, deadline);
}

}  // namespace

ChildResult run_child(const ChildRequest &request) {
  ChildResult result;
  if (request.argv.empty()) {
    result.error = "no program";
    return result;
  }
  Channel input, out, err;
  SpawnActions actions;
  SpawnAttributes attributes;
  if (!make_input_channel(input) || !make_output_channel(out) || !make_output_channel(err) ||
      !actions.adopt(::posix_spawn_file_actions_init(actions.get()) == 0) ||
      !attributes.adopt(::posix_spawnattr_init(attributes.get()) == 0) || !reset_signals(attributes)) {
    result.error = std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_adddup2(actions.get(), input.child.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(actions.get(), out.child.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(actions.get(), err.child.get(), STDERR_FILENO);
  // Descriptors the host opened without close-on-exec stay out of the child.
  posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
  if (!request.working_directory.empty()) {
    posix_spawn_file_actions_addchdir_np(actions.get(), request.working_directory.c_str());
  }

  std::vector<char *> argv;
  for (const std::string &argument : request.argv) argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  int spawned = ::posix_spawn(&pid, argv[0], actions.get(), attributes.get(), argv.data(), environ);
  if (spawned != 0) {
    result.error = std::strerror(spawned);
    return result;
  }
  result.started = true;
  input.child.reset();
  out.child.reset();
  err.child.reset();
  set_nonblocking(out.parent.get());
  set_nonblocking(err.parent.get());

  Deadline deadline(request);
  if (!exchange(request, input.parent, out.parent, err.parent, result, deadline)) {
    stop(pid, result, deadline);
    return result;
  }
  wait_for(pid, result, deadline);
  return result;
}

}  // namespace sorvane::tintara
