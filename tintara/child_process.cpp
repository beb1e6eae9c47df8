#include "tintara/child_process.hpp"

#include "platform/c_owner.hpp"
#include "platform/fd_owner.hpp"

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

using platform::FdOwner;

struct Channel {
  FdOwner parent;
  FdOwner child;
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

int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Returns false when the time limit ran out first.
bool exchange(FdOwner &input, const std::string &data, FdOwner &out, FdOwner &err, ChildResult &result,
              Clock::time_point deadline) {
  size_t written = 0;
  if (data.empty()) input.reset();
  char buffer[65536];
  while (input || out || err) {
    pollfd fds[3];
    nfds_t count = 0;
    auto watch = [&](FdOwner &fd, short events) {
      if (fd) fds[count++] = pollfd{fd.get(), events, 0};
    };
    watch(input, POLLOUT);
    watch(out, POLLIN);
    watch(err, POLLIN);
    int ready = ::poll(fds, count, remaining_ms(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (input && fds[i].fd == input.get()) {
        ssize_t n = ::send(input.get(), data.data() + written, data.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) written += static_cast<size_t>(n);
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == data.size()) input.reset();
        continue;
      }
      FdOwner &source = (out && fds[i].fd == out.get()) ? out : err;
      std::string &sink = (&source == &out) ? result.out : result.err;
      ssize_t n = ::read(source.get(), buffer, sizeof buffer);
      if (n > 0) {
        sink.append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        source.reset();
      }
    }
  }
  return true;
}

void record_status(int status, ChildResult &result) {
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

void reap(pid_t pid, ChildResult &result) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  record_status(status, result);
}

// A child may close its outputs and still not end: it gets until the deadline.
void wait_for(pid_t pid, ChildResult &result, Clock::time_point deadline) {
  auto pause = std::chrono::microseconds(200);
  while (true) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      record_status(status, result);
      return;
    }
    if (done < 0 && errno != EINTR) return;
    if (Clock::now() >= deadline) break;
    ::usleep(static_cast<useconds_t>(pause.count()));
    pause = std::min(pause * 2, std::chrono::microseconds(20'000));
  }
  result.timed_out = true;
  ::kill(pid, SIGKILL);
  reap(pid, result);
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

  auto deadline = Clock::now() + request.time_limit;
  if (!exchange(input.parent, request.input, out.parent, err.parent, result, deadline)) {
    result.timed_out = true;
    ::kill(pid, SIGKILL);
    reap(pid, result);
    return result;
  }
  wait_for(pid, result, deadline);
  return result;
}

}  // namespace sorvane::tintara
