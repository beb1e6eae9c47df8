/*
 * Builds the Settings objects and answers the small questions around them: number-to-enum checks,
 * data folders, window size and the cached resource bundle. The two process-wide instances differ
 * in the constructor flag, which decides whether stored options are loaded over the built-in
 * defaults. Both user folders are derived from applicationSupportUrl(), so without a group
 * container they are none too.
 */
#include "rendering/settings.hpp"

#include "platform/container/container.hpp"

namespace sorvane::rendering {

std::optional<Appearance> make_appearance(std::int64_t raw_value) {
  // The range is checked before the cast, because the cast itself would accept any int: 2 gives
  // dark, while 3 and -1 give none.
  if (raw_value < 0 || raw_value > 2) return std::nullopt;
  return static_cast<Appearance>(raw_value);
}

std::optional<GuessEngine> make_guess_engine(std::int64_t raw_value) {
  if (raw_value < 0 || raw_value > 2) return std::nullopt;
  return static_cast<GuessEngine>(raw_value);
}

const char *CMARK_Error::what() const noexcept {
  return case_ == parser_create ? "The operation could not be completed. (CMARK_Error error 0.)"
                                : "The operation could not be completed. (CMARK_Error error 1.)";
}

Settings::Settings(bool noInitFromDefault) {
  if (!noInitFromDefault) initFromDefaults();
}

Settings::~Settings() {
  if (stop_monitoring_at_end_ != nullptr) stop_monitoring_at_end_(*this);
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
  // One unusable side drops both: a stored 800 by 0 gives (0, 0).
  if (qlWindowWidth && qlWindowHeight && *qlWindowWidth > 0 && *qlWindowHeight > 0)
    return {static_cast<double>(*qlWindowWidth), static_cast<double>(*qlWindowHeight)};
  return {};
}

const platform::Bundle &Settings::resourceBundle() {
  // The search runs once per object, so changing appBundleUrl after the first read has no effect
  // here; a bundle given to setResourceBundle beforehand skips the search.
  if (!resource_bundle_) resource_bundle_ = getResourceBundle();
  return *resource_bundle_;
}

void Settings::setResourceBundle(platform::Bundle bundle) { resource_bundle_ = std::move(bundle); }

}  // namespace sorvane::rendering
