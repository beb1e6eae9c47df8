// Finding the application's resources and reading the user's style sheet.
#include "rendering/log_categories.hpp"
#include "rendering/settings.hpp"

#include "platform/textfile/textfile.hpp"

namespace sorvane::rendering {

// Tries the folder in appBundleUrl, then, for a process running from an .appex, the application
// around it, and at last the process's own main bundle. A candidate that does not open falls
// through to the next, so the caller gets a bundle in each case.
platform::Bundle Settings::getResourceBundle() const {
  if (appBundleUrl)
    if (auto bundle = platform::Bundle::open(*appBundleUrl)) return *bundle;
  const platform::Bundle main_bundle = platform::Bundle::main();
  if (main_bundle.bundlePath().string().ends_with(".appex")) {
    // Application/Contents/PlugIns/Extension.appex → Application/Contents
    const std::filesystem::path contents = main_bundle.bundlePath().parent_path().parent_path();
    if (auto bundle = platform::Bundle::open(contents)) return *bundle;
    // Second attempt, by identifier, for an extension whose grandparent folder does not open as a
    // bundle; the error is logged once both attempts have failed.
    if (auto bundle = platform::Bundle::withIdentifier(SORVANE_BUNDLE_IDENTIFIER)) return *bundle;
    OSLog::quickLookExtension().error("Unable to open the main application bundle from %{public}@", contents.string());
  }
  return main_bundle;
}

std::optional<std::string> Settings::getHighlightSupportPath() {
  auto path = resourceBundle().pathForResource("highlight", "");
  if (!path) return std::nullopt;
  return path->string();
}

std::optional<std::string> Settings::getBundleContents(const std::string &forResource, const std::string &ofType) {
  // A missing resource and an unreadable one both give none, so callers cannot tell them apart.
  auto path = resourceBundle().pathForResource(forResource, ofType);
  if (!path) return std::nullopt;
  auto bytes = platform::read_regular_file(*path);
  if (!bytes) return std::nullopt;
  return platform::decode_utf8(*bytes);
}

// The file is read again on each call, so an edited style sheet shows on the next page built.
std::optional<std::string> Settings::getCustomCSSCode() const {
  if (!customCSS) return std::nullopt;
  auto bytes = platform::read_regular_file(*customCSS);
  if (!bytes) return std::nullopt;
  return platform::decode_text(*bytes);
}

}  // namespace sorvane::rendering
