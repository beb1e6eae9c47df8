// For tests: fresh Settings objects (the class makes its own instances only),
// and a user whose config and data folders are a temporary folder.
#pragma once

#include "rendering/settings.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temporary_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace sorvane::rendering {

class SettingsTestAccess {
 public:
  static std::unique_ptr<Settings> make(bool noInitFromDefault) {
    return std::unique_ptr<Settings>(new Settings(noInitFromDefault));
  }
  static bool isMonitoring(const Settings &settings) { return settings.isMonitoring; }
  // As a failed whole-file code render leaves it, or a successful one.
  static void note_markdown_body(Settings &settings) { settings.last_body_road_ = Settings::BodyRoad::markdown; }
  static void note_highlighted_source_body(Settings &settings) {
    settings.last_body_road_ = Settings::BodyRoad::highlighted_source;
  }
};

}  // namespace sorvane::rendering

namespace sorvane::testing {

// Points HOME and the XDG folders into a temporary folder for its lifetime.
class TemporaryUser {
 public:
  TemporaryUser() : environment_(folder_.user_environment()) { set("GSETTINGS_BACKEND", "memory"); }

  void set(const std::string &name, const std::string &value) { environment_.set(name, value); }
  void unset(const std::string &name) { environment_.unset(name); }

  const TemporaryFolder &folder() const { return folder_; }
  std::filesystem::path config_home() const { return std::getenv("XDG_CONFIG_HOME"); }
  std::filesystem::path settings_file() const {
    return config_home() / (std::string(rendering::Settings::Domain) + ".json");
  }
  std::filesystem::path stylesFolder() const {
    return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / rendering::Settings::Domain / "Library" /
           "Application Support" / "themes";
  }

  void write_settings(const std::string &json) const {
    std::filesystem::create_directories(config_home());
    std::ofstream(settings_file(), std::ios::binary | std::ios::trunc) << json;
  }

 private:
  TemporaryFolder folder_;
  // Declared after the folder: the environment is restored before the folder goes.
  ScopedEnvironment environment_;
};

}  // namespace sorvane::testing
