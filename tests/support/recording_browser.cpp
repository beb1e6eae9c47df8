/*
 * Builds a throwaway desktop in a temporary folder, where web addresses, refused schemes and plain
 * files all open in a shell script that appends its argument to a log. The constructor writes the
 * script, its desktop entry and the list of defaults. `environment()` points a program at them,
 * and the record is read back from the log line by line.
 */
#include "tests/support/recording_browser.hpp"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace sorvane::testing {

namespace {

// Refused schemes and files are handled too, so that a refused address that
// slipped through would show in the record.
constexpr const char *kHandledTypes =
    "x-scheme-handler/https;x-scheme-handler/http;x-scheme-handler/javascript;x-scheme-handler/data;"
    "x-scheme-handler/vbscript;x-scheme-handler/about;x-scheme-handler/blob;text/plain;application/octet-stream;";

}  // namespace

RecordingBrowser::RecordingBrowser() {
  // The fixed printf format writes the address as it is, so a percent sign or backslash in it
  // reaches the record unchanged.
  const auto recorder = folder_.write("record", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record().string() + "'\n");
  ::chmod(recorder.c_str(), 0755);
  const std::string types = kHandledTypes;
  folder_.write("data/applications/sorvane-recorder.desktop",
                "[Desktop Entry]\nType=Application\nName=Recorder\nNoDisplay=true\nExec=" + recorder.string() +
                    " %u\nMimeType=" + types + "\n");
  std::string defaults = "[Default Applications]\n";
  // Each type must end in a semicolon to be found; the first piece becomes
  // x-scheme-handler/https=sorvane-recorder.desktop.
  for (std::size_t start = 0, end; (end = types.find(';', start)) != std::string::npos; start = end + 1) {
    defaults += types.substr(start, end - start) + "=sorvane-recorder.desktop\n";
  }
  folder_.write("config/mimeapps.list", defaults);
}

std::map<std::string, std::string> RecordingBrowser::environment() const {
  // The user's and the system's folders are the same here, which keeps the machine's own
  // applications and defaults out.
  return {{"HOME", folder_.path().string()},
          {"XDG_DATA_HOME", (folder_ / "data").string()},
          {"XDG_DATA_DIRS", (folder_ / "data").string()},
          {"XDG_CONFIG_HOME", (folder_ / "config").string()},
          {"XDG_CONFIG_DIRS", (folder_ / "config").string()},
          {"XDG_CACHE_HOME", (folder_ / "cache").string()}};
}

std::vector<std::string> RecordingBrowser::recorded() const {
  std::vector<std::string> lines;
  std::ifstream in(record());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Reads the log again every 20 milliseconds for up to 20 seconds. After a timeout the result is
// shorter than `count`, so a caller has to check its size.
std::vector<std::string> RecordingBrowser::recorded_when_it_holds(std::size_t count) const {
  // Handlers run on their own, after the launcher has answered.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (recorded().size() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return recorded();
}

}  // namespace sorvane::testing
