#include "tintara/engine_theme.hpp"

#include "platform/files/regular_file.hpp"
#include "tintara/content_identity.hpp"
#include "tintara/process_folder.hpp"

#include <unistd.h>

#include <map>
#include <mutex>

namespace sorvane::tintara {

namespace {

// Every text in use, by text; a file name is never given to a second text.
struct ThemeFiles {
  std::mutex mutex;
  std::map<std::string, std::weak_ptr<const EngineTheme>> by_text;
  unsigned long long made = 0;
};

ThemeFiles &theme_files() {
  static ThemeFiles *files = new ThemeFiles;  // deliberately never destroyed: a theme may outlive it at exit
  return *files;
}

// A new file for a theme text in the library's folder; empty when it cannot be written.
std::string write_theme_file(ThemeFiles &files, const std::string &text) {
  const std::string &folder = process_folder();
  if (folder.empty()) return {};
  const std::string file = folder + "/theme-" + std::to_string(++files.made) + ".theme";
  std::string error;
  if (platform::write_regular_file(file, text, 0600, error)) return file;
  ::unlink(file.c_str());
  return {};
}

}  // namespace

std::shared_ptr<const EngineTheme> EngineTheme::of_text(const std::string &text, std::string &error) {
  ThemeFiles &files = theme_files();
  std::lock_guard lock(files.mutex);
  if (auto known = files.by_text[text].lock()) return known;
  std::string file = write_theme_file(files, text);
  if (file.empty()) {
    const std::string &folder = process_folder();
    error = folder.empty() ? process_folder_failure() : "cannot write the theme into " + folder;
    return nullptr;
  }
  auto theme = std::make_shared<const EngineTheme>(text, std::move(file));
  files.by_text[text] = theme;
  return theme;
}

EngineTheme::EngineTheme(std::string text, std::string file)
    : text_(std::move(text)), identity_(content_identity(text_)), file_(std::move(file)) {}

std::string EngineTheme::file() const {
  std::lock_guard lock(mutex_);
  if (::access(file_.c_str(), F_OK) != 0) {
    ThemeFiles &files = theme_files();
    std::lock_guard files_lock(files.mutex);
    if (std::string written = write_theme_file(files, text_); !written.empty()) file_ = std::move(written);
  }
  return file_;
}

EngineTheme::~EngineTheme() {
  ::unlink(file_.c_str());
  ThemeFiles &files = theme_files();
  std::lock_guard lock(files.mutex);
  if (const auto entry = files.by_text.find(text_); entry != files.by_text.end() && entry->second.expired())
    files.by_text.erase(entry);
}

}  // namespace sorvane::tintara
