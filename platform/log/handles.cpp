// Handles of (subsystem, category): one per pair and process, never freed, so a
// message logged while the process exits still finds its handle.
#include "platform/log/log.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

struct sorvane_log {
  std::string subsystem;
  std::string category;
};

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::pair<std::string, std::string>, std::unique_ptr<sorvane_log>> handles;
};

Registry &registry() {
  static Registry *instance = new Registry;  // deliberately never destroyed
  return *instance;
}

}  // namespace

extern "C" sorvane_log *sorvane_log_create(const char *subsystem, const char *category) {
  auto key = std::make_pair(std::string(subsystem ? subsystem : ""), std::string(category ? category : ""));
  Registry &r = registry();
  std::lock_guard lock(r.mutex);
  auto &slot = r.handles[key];
  if (!slot) slot = std::make_unique<sorvane_log>(sorvane_log{key.first, key.second});
  return slot.get();
}

extern "C" const char *sorvane_log_subsystem(const sorvane_log *log) { return log ? log->subsystem.c_str() : ""; }

extern "C" const char *sorvane_log_category(const sorvane_log *log) { return log ? log->category.c_str() : ""; }

namespace sorvane::platform::log {

Handle::Handle(std::string_view subsystem, std::string_view category)
    : handle_(sorvane_log_create(std::string(subsystem).c_str(), std::string(category).c_str())) {}

}  // namespace sorvane::platform::log
