// Pages of a run's files rendered side by side in forked worker processes,
// the parent writing them in file order as the one-after-another loop does.
//
// The library renders one document at a time per process (its generator, the
// working directory and the locale are the process's), so each worker is a
// process of its own: it inherits what the parent prepared before it was
// forked (the code blocks of every file already coloured), renders the files
// it is handed one at a time and sends each page back with what the render
// wrote to standard output and standard error. Files are handed out in order,
// one to each idle worker and only a few ahead of the one the parent waits
// for, so that few pages are held in memory.
#pragma once

#include "platform/file_descriptor.hpp"
#include "sorvane_cli/page_render.hpp"
#include "sorvane_cli/run_state.hpp"

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::cli {

class PageWorkers {
 public:
  // Forks up to `count` workers for the files from `first` on, fewer when the
  // system refuses more. A worker has only the calling thread: what a render
  // uses must not wait for another (libtintara's helper thread works at once
  // in a forked child).
  PageWorkers(const RunState &state, std::size_t first, std::size_t count);
  // Ends the workers (those still rendering at once) and reaps them.
  ~PageWorkers();
  PageWorkers(const PageWorkers &) = delete;
  PageWorkers &operator=(const PageWorkers &) = delete;

  std::size_t size() const { return workers_.size(); }

  // The page of file `index` as a worker rendered it from `source`; none when
  // no worker did (it ended, or found another source or none readable) and
  // the caller renders the file itself. Asked for each file in order.
  std::optional<RenderedPage> take(std::size_t index, const std::filesystem::path &source);

 private:
  struct Worker {
    pid_t pid = -1;
    platform::FileDescriptor socket;    // reset once the worker is lost
    std::optional<std::size_t> handed;  // the file it renders
    std::string inbox;                  // bytes of a page not yet whole
  };

  void start(std::size_t count);
  void hand_out();
  bool is_handed(std::size_t index) const;
  bool receive();
  void read_from(Worker &worker);
  void lose(Worker &worker);

  const RunState &state_;
  std::size_t next_;     // the next file to hand out
  std::size_t waiting_;  // the file the parent waits for
  std::vector<Worker> workers_;
  std::map<std::size_t, RenderedPage> received_;
};

// How many workers the files from `first` on are worth: none for one file or
// on one core.
std::size_t worker_count(const RunState &state, std::size_t first);

}  // namespace sorvane::cli
