#include "tintara/background_removal.hpp"

#include "tintara/folder_removal.hpp"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace sorvane::tintara {

namespace {

struct Task {
  std::function<void()> work;
  bool needed_at_exit = false;
};

// One helper thread per process, started on first use. A forked child, which
// has no such thread (and may have inherited its lock held), does its work
// at once, as does a process that cannot start a thread.
class Helper {
 public:
  void hand_over(Task task) {
    if (::getpid() != owner_ || !started()) return task.work();
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
  }

  // At exit: the work still needed is finished, the rest left to the
  // removal of the process folder.
  void finish() {
    if (::getpid() != owner_ || !thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

 private:
  bool started() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) return true;
    if (stopping_) return false;
    try {
      thread_ = std::thread([this] { work(); });
    } catch (const std::system_error &) {
      return false;
    }
    return true;
  }

  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (tasks_.empty()) return;
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      if (stopping_ && !task.needed_at_exit) continue;
      lock.unlock();
      task.work();
      lock.lock();
    }
  }

  const pid_t owner_ = ::getpid();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  bool stopping_ = false;
  std::thread thread_;
};

// Never destroyed: a forked child must not destroy a thread it does not have.
Helper &helper() {
  static Helper *instance = new Helper;
  return *instance;
}

struct FinishAtExit {
  FinishAtExit() { helper(); }
  ~FinishAtExit() { helper().finish(); }
};

void finish_at_exit() { static FinishAtExit finisher; }

}  // namespace

void remove_folder_later(std::string folder) {
  finish_at_exit();
  helper().hand_over({[folder = std::move(folder)] { remove_folder_tree(folder.c_str()); }, false});
}

void run_later(std::function<void()> work) {
  finish_at_exit();
  helper().hand_over({std::move(work), true});
}

}  // namespace sorvane::tintara
