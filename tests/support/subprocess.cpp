/*
 * Runs a program with its standard streams tied to pipes and returns its output and how it ended.
 * `run_process` lays out the descriptors, spawns the child with the merged environment and closes
 * the child's pipe ends in the parent; `pump` then moves the data until both outputs end, and the
 * child is waited for last. A `Pipe` marks a closed end with -1, which the loop and the destructor
 * both go by.
 */
#include "tests/support/subprocess.hpp"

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

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    // Close-on-exec keeps the spare pipe ends out of the new program; the copies that dup2 makes
    // lose the flag and stay open.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    read = fds[0];
    write = fds[1];
  }
  ~Pipe() {
    close_read();
    close_write();
  }
  void close_read() {
    if (read >= 0) ::close(read);
    read = -1;
  }
  void close_write() {
    if (write >= 0) ::close(write);
    write = -1;
  }
};

std::vector<std::string> merged_environment(const std::map<std::string, std::string> &extra) {
  std::map<std::string, std::string> all;
  for (char **e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    const auto eq = entry.find('=');
    // Split at the first equals sign, so A=b=c gives the name A and the value b=c; an entry
    // without one is dropped.
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto &[key, value] : extra) all[key] = value;
  std::vector<std::string> out;
  for (const auto &[key, value] : all) out.push_back(key + "=" + value);
  return out;
}

// Builds the null-terminated array that posix_spawn expects. The pointers lead into `texts`, which
// must outlive them unchanged.
std::vector<char *> pointers(std::vector<std::string> &texts) {
  std::vector<char *> out;
  for (auto &t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

void pump(Pipe &in, Pipe &out, Pipe &err, std::string input, ProcessResult &result) {
  std::size_t written = 0;
  // With nothing to send, a child that reads its input meets the end of file at once.
  if (input.empty()) in.close_write();
  while (out.read >= 0 || err.read >= 0) {
    std::vector<pollfd> fds;
    if (in.write >= 0) fds.push_back({in.write, POLLOUT, 0});
    if (out.read >= 0) fds.push_back({out.read, POLLIN, 0});
    if (err.read >= 0) fds.push_back({err.read, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 30000) <= 0) break;
    for (const auto &p : fds) {
      if (p.revents == 0) continue;
      if (p.fd == in.write) {
        const ssize_t n = ::write(in.write, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        // After a failed write the rest of the input is dropped, while the loop goes on collecting
        // output.
        if (n < 0 || written == input.size()) in.close_write();
        continue;
      }
      char buffer[65536];
      const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
      std::string &target = p.fd == out.read ? result.out : result.err;
      if (n > 0) target.append(buffer, static_cast<std::size_t>(n));
      else if (p.fd == out.read) out.close_read();
      else err.close_read();
    }
  }
}

}  // namespace

ProcessResult run_process(const std::vector<std::string> &argv, const ProcessOptions &options) {
  Pipe in, out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
  // When a file takes the output, the pipe is left without a writer, so `pump` meets its end and
  // `out` stays empty.
  if (options.stdout_file.empty()) posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  else posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.stdout_file.c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
  if (!options.working_directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.working_directory.c_str());
  std::vector<std::string> args = argv;
  std::vector<std::string> env = merged_environment(options.environment);
  auto arg_pointers = pointers(args);
  auto env_pointers = pointers(env);
  pid_t pid = -1;
  // The first argument is used as a path, with no search through PATH, and an error comes back as
  // the return value, not in errno.
  const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, arg_pointers.data(), env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error(std::string("spawn failed: ") + std::strerror(rc));
  in.close_read();
  // The parent's copies of the write ends must go, or the reads in `pump` would see no end of file
  // after the child exits.
  out.close_write();
  err.close_write();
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
