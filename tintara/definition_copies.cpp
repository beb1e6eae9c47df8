#include "tintara/definition_copies.hpp"

#include "tintara/background_removal.hpp"
#include "tintara/content_identity.hpp"
#include "tintara/folder_removal.hpp"
#include "tintara/process_folder.hpp"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <mutex>

namespace sorvane::tintara {

namespace {

bool is_file_of_size(const std::string &path, std::size_t size) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) == size;
}

// Every text of the snapshot is in the folder, in full: a cleaner of the
// temporary folder may have taken some, and a nested definition missing from
// a run would change its colours, not fail it.
bool intact(const DefinitionSnapshot &snapshot, const std::string &folder) {
  if (!is_file_of_size(folder + "/" + snapshot.name, snapshot.text->text->size())) return false;
  return std::all_of(snapshot.nested.begin(), snapshot.nested.end(), [&](const auto &nested) {
    return !nested.second || nested.first == snapshot.name ||
           is_file_of_size(folder + "/" + nested.first, nested.second->text->size());
  });
}

// Written under another name first and renamed when complete, so that a
// folder under an identity's name holds all of its texts.
bool write_copies(const DefinitionSnapshot &snapshot, const std::string &place, const std::string &folder) {
  std::string being_made = place + "/copies-XXXXXX";
  if (::mkdtemp(being_made.data()) == nullptr) return false;
  if (write_snapshot(snapshot, being_made) && ::rename(being_made.c_str(), folder.c_str()) == 0) return true;
  remove_folder_tree(being_made.c_str());
  return false;
}

bool in_memory(const std::string &folder) {
  struct statfs info {};
  return ::statfs(folder.c_str(), &info) == 0 && (info.f_type == TMPFS_MAGIC || info.f_type == RAMFS_MAGIC);
}

// The folders written by this process, least recently used first.
struct Copies {
  std::mutex mutex;
  std::string process;  // the process folder they are in; another (a forked child's, a new one) has none of them
  bool kept = false;    // whether that folder keeps them
  std::list<std::string> used;
};

Copies &copies() {
  static auto *instance = new Copies;  // lives until the process ends
  return *instance;
}

// Named by the identity and the definition's own name: two files of one text
// under different names need copies under each name.
std::string folder_name(const DefinitionSnapshot &snapshot) {
  const std::string key = content_identity(snapshot.name + '\n' + snapshot.identity);
  const std::size_t colon = key.find(':');
  return "definition-" + (colon == std::string::npos ? key : key.substr(colon + 1));
}

}  // namespace

std::string definition_copies(const DefinitionSnapshot &snapshot, const std::string &colouring) {
  const std::string &process = process_folder();
  if (process.empty()) return {};
  Copies &known = copies();
  std::lock_guard lock(known.mutex);
  if (known.process != process) {
    known.process = process;
    known.kept = in_memory(process);
    known.used.clear();
  }
  if (!known.kept) {
    const std::string folder = colouring + "/" + folder_name(snapshot);
    return write_copies(snapshot, colouring, folder) ? folder : std::string();
  }
  const std::string folder = process + "/" + folder_name(snapshot);
  known.used.remove(folder);
  if (!intact(snapshot, folder)) {
    remove_folder_tree(folder.c_str());
    if (!write_copies(snapshot, process, folder)) return {};
  }
  known.used.push_back(folder);
  return folder;
}

void trim_definition_copies() {
  Copies &known = copies();
  std::lock_guard lock(known.mutex);
  while (known.used.size() > kMostDefinitionCopies) {
    remove_folder_later(known.used.front());
    known.used.pop_front();
  }
}

}  // namespace sorvane::tintara
