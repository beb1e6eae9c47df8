// The state of one run of the program.
#pragma once

#include "sorvane_cli/argument_files.hpp"
#include "sorvane_cli/written_pages.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::rendering {
class Settings;
}

namespace sorvane::cli {

// Thrown to end the run with an exit code; caught by main. Nothing that needs
// cleaning up is in flight when it is thrown.
struct ProgramExit {
  int code;
};

struct RunState {
  std::filesystem::path cliUrl;  // argument 0, absolute
  std::string program_name;
  std::optional<std::filesystem::path> appUrl;
  std::vector<std::filesystem::path> files;
  std::optional<std::filesystem::path> dest;
  bool dest_names_folder = false;  // the -o value ended in "/"
  bool verbose = false;
  rendering::Settings *settings = nullptr;  // Settings::shared(), not owned
  std::filesystem::path appBundleUrl;
  int n = 0;
  std::string type;  // "AppleInterfaceStyle"; "Light" when none, or when it cannot change a page
  ArgumentFiles arguments;  // `files` by identity, taken when the renders begin
  WrittenPages written;
  bool page_refused = false;  // a file's page would have replaced an earlier one
};

// A path typed by the user made absolute against the current directory.
// A trailing "/" (left by the shell's completion of a folder) is dropped.
std::filesystem::path file_url(const std::string &argument);

}  // namespace sorvane::cli
