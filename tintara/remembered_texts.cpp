/*
 * Answers with a file's text and identity from memory while stat still reports the status it was
 * read under, and otherwise reads and hashes the file. A fresh read is stored only when the status
 * held still during it and is old enough. One mutex guards the table but is not held while a file
 * is read, so two threads may read the same file at once.
 */
#include "tintara/remembered_texts.hpp"

#include "platform/bounded_cache.hpp"
#include "platform/files/regular_file.hpp"
#include "tintara/content_identity.hpp"
#include "tintara/memory_bounds.hpp"

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>

namespace sorvane::tintara {

namespace {

struct Status {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified = 0;  // nanoseconds
  std::int64_t changed = 0;
  bool operator==(const Status &) const = default;
};

std::int64_t nanoseconds(const timespec &time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

Status status_of(const struct stat &info) {
  return {info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

struct Remembered {
  Status status;
  KnownText known;
};

// Atomic because settled reads it without the mutex.
std::atomic<std::int64_t> racy_margin{std::chrono::nanoseconds(kRacyMargin).count()};

// Whether no write after `read_began` can leave the status as it is.
bool settled(const Status &status, std::int64_t read_began) {
  const std::int64_t margin = racy_margin;
  // With a margin of 3 s and a read begun at 100 s, a time of 96.9 s is settled and one of exactly
  // 97 s is not.
  return status.modified < read_began - margin && status.changed < read_began - margin;
}

// File times are wall-clock times, so a steady clock could not be compared with them.
std::int64_t now() {
  timespec time{};
  ::clock_gettime(CLOCK_REALTIME, &time);
  return nanoseconds(time);
}

struct Memory {
  std::mutex mutex;
  platform::BoundedCache<std::string, Remembered> texts{memory::kRememberedTexts};
};

Memory &memory_of_texts() {
  static auto *instance = new Memory;  // lives until the process ends
  return *instance;
}

bool remembered(Memory &memory, const std::string &path, std::size_t limit, KnownText &known) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || static_cast<std::size_t>(info.st_size) > limit) return false;
  std::lock_guard lock(memory.mutex);
  const Remembered *entry = memory.texts.find(path);
  if (entry == nullptr || !(entry->status == status_of(info))) return false;
  // The text is shared, not copied, and outlives its entry in the table.
  known = entry->known;
  memory.texts.touch(path);
  return true;
}

}  // namespace

bool current_text(const std::string &path, std::size_t limit, KnownText &known) {
  Memory &memory = memory_of_texts();
  if (remembered(memory, path, limit, known)) return true;
  // Taken before the read: taken after a slow one, it would make a recent write look settled.
  const std::int64_t began = now();
  std::string text, error;
  platform::ReadStatus status;
  if (!platform::read_regular_file(path, limit, text, error, status)) return false;
  // Summed here because the next line moves the text away.
  const std::size_t cost = path.size() + text.size();
  known.text = std::make_shared<const std::string>(std::move(text));
  known.identity = content_identity(*known.text);
  const Status read = status_of(status.opened);
  // Differing statuses mean that the file changed during the read. The text is still returned,
  // just not remembered.
  if (read == status_of(status.ended) && settled(read, began)) {
    std::lock_guard lock(memory.mutex);
    memory.texts.put(path, Remembered{read, known}, cost + known.identity.size());
  }
  return true;
}

void forget_remembered_texts(std::chrono::nanoseconds margin) {
  Memory &memory = memory_of_texts();
  std::lock_guard lock(memory.mutex);
  memory.texts.clear();
  racy_margin = margin.count();
}

}  // namespace sorvane::tintara
