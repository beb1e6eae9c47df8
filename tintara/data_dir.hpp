// The data directory: the ordered search list of data folders (language
// definitions in "langDefs", themes in "themes", the file-type mapping) and the
// file-type tables read from the first "filetypes.conf" of that list.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::tintara {

class DataDir {
 public:
  // Appends, in this order, ~/.highlight/, the given folder, $HIGHLIGHT_DATADIR
  // (when set), /usr/share/highlight/ and /etc/highlight/, skipping every
  // folder the list already holds so that repeated calls do not grow it.
  void init_search_directories(const std::string &folder);

  // Reads "<name>.conf" from the first search folder that holds it. False, with
  // the reason on standard error, when none does or the file is broken; the
  // tables are then left as they were. The same text at the same path as the
  // last mapping read is not run through Lua again.
  bool load_file_type_config(const std::string &name);

  // The first search folder's copy of the relative path, or the relative path
  // itself when no folder holds it (it is then resolved from the current directory).
  std::string search_file(const std::string &relative) const;

  // "themes/<name>" ("themes/base16/<name>" for the base16 family), searched.
  std::string theme_path(const std::string &file_name, bool base16 = false) const;
  // "langDefs/<file_name>", searched.
  std::string lang_path(const std::string &file_name) const;

  const std::vector<std::string> &search_directories() const { return search_dirs_; }
  // File extension -> syntax name; the first language that lists an extension wins.
  const std::map<std::string, std::string> &extension_table() const { return by_extension_; }
  // First-line regular expression -> syntax name, in ascending byte order of the keys.
  const std::map<std::string, std::string> &first_line_table() const { return by_first_line_; }

 private:
  void add_search_directory(std::string folder);

  std::vector<std::string> search_dirs_;
  std::map<std::string, std::string> by_extension_;
  std::map<std::string, std::string> by_first_line_;
  // The file the tables were read from, and its text then: every render asks
  // for the mapping again, and it seldom changes.
  std::string mapping_path_;
  std::string mapping_text_;
};

// The process-wide data directory, empty until the first highlight_init.
DataDir &data_dir();

// Whether a regular file exists at the path.
bool file_exists(const std::string &path);

}  // namespace sorvane::tintara
