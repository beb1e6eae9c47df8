// For tests: fresh Settings objects (the class makes its own instances only),
// and a user whose config and data folders are a temporary folder.
#pragma once

#include "rendering/settings.hpp"
#include "tests/support/temporary_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sorvane {

class SettingsTestAccess {
 public:
  static std::unique_ptr<Settings> make(bool noInitFromDefault) {
    return std::unique_ptr<Settings>(new Settings(noInitFromDefault));
  }
  static bool isMonitoring(const Settings &settings) { return settings.isMonitoring; }
};

namespace testing {

// Points HOME and the XDG folders into a temporary folder for its lifetime.
class TemporaryUser {
 public:
  TemporaryUser() {
    for (const auto &[name, value] : folder_.user_environment()) set(name, value);
    set("GSETTINGS_BACKEND", "memory");
  }
  ~TemporaryUser() {
    for (const auto &[name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  TemporaryUser(const TemporaryUser &) = delete;
  TemporaryUser &operator=(const TemporaryUser &) = delete;

  void set(const std::string &name, const std::string &value) {
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void unset(const std::string &name) {
    remember(name);
    ::unsetenv(name.c_str());
  }

  const TemporaryFolder &folder() const { return folder_; }
  std::filesystem::path configHome() const { return std::getenv("XDG_CONFIG_HOME"); }
  std::filesystem::path settingsFile() const { return configHome() / (std::string(Settings::Domain) + ".json"); }
  std::filesystem::path stylesFolder() const {
    return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / Settings::Domain / "Library" /
           "Application Support" / "themes";
  }

  void writeSettings(const std::string &json) const {
    std::filesystem::create_directories(configHome());
    std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << json;
  }

 private:
  void remember(const std::string &name) {
    if (saved_.count(name)) return;
    const char *value = std::getenv(name.c_str());
    saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }

  TemporaryFolder folder_;
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace testing
}  // namespace sorvane
