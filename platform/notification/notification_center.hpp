// Notifications between the processes of one user. A notification is carried
// by a file: a notification named "<domain>-settings-changed" by the file of
// the user-defaults domain <domain>. Writing that file, renaming a file over it
// or removing it is the post; every observer of the name, in every process,
// hears it once per burst of changes.
//
// An observer is called on the thread that registered it, from that thread's
// GLib main context (the thread-default one when it has pushed one), never on
// a thread of its own: a handler that reloads settings cannot race a render
// running on the same thread. Register and remove on that same thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::platform {

class DistributedNotificationCenter {
 public:
  using Handler = std::function<void()>;

  // Changes closer together than this are one notification.
  static constexpr unsigned kCoalescingMilliseconds = 100;

  static DistributedNotificationCenter &defaultCenter();

  DistributedNotificationCenter();
  ~DistributedNotificationCenter();
  DistributedNotificationCenter(const DistributedNotificationCenter &) = delete;
  DistributedNotificationCenter &operator=(const DistributedNotificationCenter &) = delete;

  // Adds one registration for every call, even for the same observer and name.
  void addObserver(const void *observer, std::string_view name, Handler handler);
  // Ends every registration of the observer; nothing when it has none.
  void removeObserver(const void *observer);
  // The change of the carrying file is what observers hear, so posting needs
  // no message of its own: the writer has already posted by writing.
  void postNotificationName(std::string_view name);

  std::size_t registration_count(const void *observer) const;

  // The file that carries a notification name; none for a name that no file
  // carries (its observers are then never called).
  static std::optional<std::filesystem::path> carrier_file(std::string_view name);

 private:
  struct Registration;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Registration>> registrations_;
};

}  // namespace sorvane::platform
