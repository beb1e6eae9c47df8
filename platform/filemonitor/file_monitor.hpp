// Watches files for a previewer that follows them. A burst of changes (an
// editor writing in pieces, or saving through a new file renamed over the
// old one) is one call of the handler, made once the files have been quiet
// for a moment; a monitor made with FirstChange::at_once also calls it at
// once for the first change of a quiet file that leaves the file whole (a
// writer closed it, or a file was renamed into place), so a save shows
// without waiting, and the rest of the burst is one more call. A file that
// is removed, created or renamed into place counts as changed, so the
// handler also hears of a file that comes back.
//
// The handler runs in the GLib main context of the thread that made the
// monitor; make and destroy the monitor on that thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace sorvane::platform {

class FileMonitor {
 public:
  using Handler = std::function<void()>;

  static constexpr std::chrono::milliseconds kQuietTime{100};

  enum class FirstChange { waits, at_once };

  FileMonitor(const std::vector<std::filesystem::path> &files, Handler handler,
              std::chrono::milliseconds quiet_time = kQuietTime, FirstChange first_change = FirstChange::waits);
  ~FileMonitor();
  FileMonitor(const FileMonitor &) = delete;
  FileMonitor &operator=(const FileMonitor &) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sorvane::platform
