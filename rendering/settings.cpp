#include "rendering/settings.hpp"

#include "platform/container/container.hpp"

namespace sorvane::rendering {

std::optional<Appearance> makeAppearance(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 2) return std::nullopt;
  return static_cast<Appearance>(rawValue);
}

std::optional<GuessEngine> makeGuessEngine(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 2) return std::nullopt;
  return static_cast<GuessEngine>(rawValue);
}

const char *CMARK_Error::what() const noexcept {
  return case_ == parser_create ? "The operation could not be completed. (CMARK_Error error 0.)"
                                : "The operation could not be completed. (CMARK_Error error 1.)";
}

Settings::Settings(bool noInitFromDefault) {
  if (!noInitFromDefault) initFromDefaults();
}

Settings::~Settings() {
  if (stopMonitoringAtEnd_ != nullptr) stopMonitoringAtEnd_(*this);
}

Settings &Settings::shared() {
  static Settings instance(false);
  return instance;
}

Settings &Settings::factorySettings() {
  static Settings instance(true);
  return instance;
}

std::optional<std::filesystem::path> Settings::applicationSupportUrl() {
  auto container = platform::group_container(Domain);
  if (!container) return std::nullopt;
  return *container / "Library" / "Application Support";
}

std::optional<std::filesystem::path> Settings::stylesFolder() {
  auto support = applicationSupportUrl();
  if (!support) return std::nullopt;
  return *support / "themes";
}

std::optional<std::filesystem::path> Settings::themesFolder() {
  auto support = applicationSupportUrl();
  if (!support) return std::nullopt;
  return *support / "syntax-highlight-color-schemes";
}

Settings::Size Settings::qlWindowSize() const {
  if (qlWindowWidth && qlWindowHeight && *qlWindowWidth > 0 && *qlWindowHeight > 0)
    return {static_cast<double>(*qlWindowWidth), static_cast<double>(*qlWindowHeight)};
  return {};
}

const platform::Bundle &Settings::resourceBundle() {
  if (!resourceBundle_) resourceBundle_ = getResourceBundle();
  return *resourceBundle_;
}

void Settings::setResourceBundle(platform::Bundle bundle) { resourceBundle_ = std::move(bundle); }

}  // namespace sorvane::rendering
