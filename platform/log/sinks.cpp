// Where finished messages go: the journal, standard error when asked, and the
// memory sinks of tests.
#include "platform/log/log.hpp"

#include "platform/dynamic/loaded_library.hpp"
#include "platform/log/environment.hpp"

#include <systemd/sd-journal.h>
#include <syslog.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace sorvane::platform::log {

namespace {

struct MemorySinks {
  std::mutex mutex;
  std::vector<MemorySink *> sinks;
  // Read without the lock by every message that asks whether it is recorded.
  std::atomic<std::size_t> count{0};
};

MemorySinks &memory_sinks() {
  static MemorySinks *instance = new MemorySinks;  // deliberately never destroyed
  return *instance;
}

int priority(Level level) {
  switch (level) {
    case Level::debug: return LOG_DEBUG;
    case Level::info: return LOG_INFO;
    case Level::error: return LOG_ERR;
  }
  return LOG_INFO;
}

const char *level_name(Level level) {
  switch (level) {
    case Level::debug: return "debug";
    case Level::info: return "info";
    case Level::error: return "error";
  }
  return "info";
}

// The journal's library is loaded with the first message that goes there: a
// run that logs nothing never loads it and the compression libraries it needs.
decltype(&sd_journal_send) journal_send() {
  static const auto send = [] {
    static const sorvane::platform::LoadedLibrary library("libsystemd.so.0");
    return library.symbol<decltype(sd_journal_send)>("sd_journal_send");
  }();
  return send;
}

}  // namespace

bool is_recorded(Level level) {
  return level != Level::debug || environment().records_debug ||
         memory_sinks().count.load(std::memory_order_acquire) > 0;
}

void emit(sorvane_log *handle, Level level, const std::string &message) {
  const char *subsystem = sorvane_log_subsystem(handle);
  const char *category = sorvane_log_category(handle);
  {
    MemorySinks &m = memory_sinks();
    std::lock_guard lock(m.mutex);
    for (MemorySink *sink : m.sinks) sink->add(Record{subsystem, category, level, message});
  }
  const Environment asked = environment();
  if (level == Level::debug && !asked.records_debug) return;
  if (asked.mirrors_to_stderr) {
    std::fprintf(stderr, "%s [%s] %s: %s\n", subsystem, category, level_name(level), message.c_str());
  }
  // Fails silently when no journal is reachable.
  const auto send = journal_send();
  if (send == nullptr) return;
  send("MESSAGE=%s", message.c_str(), "PRIORITY=%i", priority(level), "SYSLOG_IDENTIFIER=%s", subsystem, "CATEGORY=%s",
       category, nullptr);
}

MemorySink::MemorySink() {
  MemorySinks &m = memory_sinks();
  std::lock_guard lock(m.mutex);
  m.sinks.push_back(this);
  m.count.store(m.sinks.size(), std::memory_order_release);
}

MemorySink::~MemorySink() {
  MemorySinks &m = memory_sinks();
  std::lock_guard lock(m.mutex);
  std::erase(m.sinks, this);
  m.count.store(m.sinks.size(), std::memory_order_release);
}

void MemorySink::add(Record record) {
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(record));
}

std::vector<Record> MemorySink::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<std::string> MemorySink::messages(std::string_view category) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto &r : records_)
    if (r.category == category) out.push_back(r.message);
  return out;
}

void MemorySink::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace sorvane::platform::log
