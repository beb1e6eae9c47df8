/*
 * Starts a child with its standard streams on pipes, feeds and drains them in one poll loop, and
 * then collects its exit status. The order matters: the parent closes its copies of the child's
 * ends before pumping, because the end of a stream is seen only when no writer is left. Waiting
 * comes after pumping, since a child blocked on a full pipe would never exit.
 */
#include "tests/support/subprocess.hpp"

#include "platform/file_descriptor.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char **environ;

namespace sorvane::testing {

namespace {

// Both ends close on exec, so the child keeps only the copies made by dup2, which do not inherit
// that flag. Otherwise it would hold the writing end of its own input and never see it end.
struct Pipe {
  platform::FileDescriptor read, write;
  Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    read.reset(fds[0]);
    write.reset(fds[1]);
  }
};

// Entries are split at the first `=`, so `A=b=c` keeps the value `b=c`. The map leaves one entry
// for each name, with `extra` winning.
std::vector<std::string> merged_environment(const std::map<std::string, std::string> &extra) {
  std::map<std::string, std::string> all;
  for (char **e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto &[key, value] : extra) all[key] = value;
  std::vector<std::string> out;
  for (const auto &[key, value] : all) out.push_back(key + "=" + value);
  return out;
}

// The pointers lead into `texts`, which must stay alive and unchanged until the spawn; the null
// ends the list.
std::vector<char *> pointers(std::vector<std::string> &texts) {
  std::vector<char *> out;
  for (auto &t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

void pump(Pipe &in, Pipe &out, Pipe &err, std::string input, ProcessResult &result) {
  std::size_t written = 0;
  if (input.empty()) in.write.reset();
  while (out.read || err.read) {
    std::vector<pollfd> fds;
    if (in.write) fds.push_back({in.write.get(), POLLOUT, 0});
    if (out.read) fds.push_back({out.read.get(), POLLIN, 0});
    if (err.read) fds.push_back({err.read.get(), POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 30000) <= 0) break;
    for (const auto &p : fds) {
      if (p.revents == 0) continue;
      if (p.fd == in.write.get()) {
        const ssize_t n = ::write(in.write.get(), input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        // Closing the end is what tells the child that its input is over. A failed write gives up
        // the rest.
        if (n < 0 || written == input.size()) in.write.reset();
        continue;
      }
      char buffer[65536];
      // A hang-up also wakes the poll; the read then returns 0 and the end is closed, which
      // finally ends the loop.
      const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
      std::string &target = p.fd == out.read.get() ? result.out : result.err;
      if (n > 0) target.append(buffer, static_cast<std::size_t>(n));
      else if (p.fd == out.read.get()) out.read.reset();
      else err.read.reset();
    }
  }
}

}  // namespace

ProcessResult run_process(const std::vector<std::string> &argv, const ProcessOptions &options) {
  Pipe in, out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read.get(), STDIN_FILENO);
  // The file is opened without O_CREAT, so it must exist already.
  if (options.stdout_file.empty()) posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDOUT_FILENO);
  else posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.stdout_file.c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err.write.get(), STDERR_FILENO);
  // The actions run in order: a relative `stdout_file` is found from the parent's folder, but a
  // relative program path from the new one.
  if (!options.working_directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.working_directory.c_str());
  std::vector<std::string> args = argv;
  std::vector<std::string> env = merged_environment(options.environment);
  auto arg_pointers = pointers(args);
  auto env_pointers = pointers(env);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, arg_pointers.data(), env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error(std::string("spawn failed: ") + std::strerror(rc));
  in.read.reset();
  out.write.reset();
  err.write.reset();
  ProcessResult result;
  pump(in, out, err, options.input, result);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace sorvane::testing
