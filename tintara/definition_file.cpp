#include "tintara/definition_file.hpp"

#include "tintara/language_name.hpp"

#include <filesystem>

namespace sorvane::tintara {

namespace {

constexpr const char *kFallbackDefinition = "txt.lang";

// A name with "/" is never part of a path.
std::string definition_file(const DataDir &data, const std::string &syntax) {
  if (syntax.find('/') == std::string::npos) {
    std::string path = data.lang_path(syntax + ".lang");
    if (file_exists(path)) return path;
  }
  std::string fallback = data.lang_path(kFallbackDefinition);
  return file_exists(fallback) ? fallback : std::string();
}

// The engine runs in a folder of its own, so it gets absolute paths.
std::string absolute(const std::string &path) {
  if (path.empty()) return path;
  std::error_code ignored;
  return std::filesystem::absolute(path, ignored).string();
}

}  // namespace

std::string syntax_of(const DataDir &data, std::string_view language, std::string_view code) {
  return guessFileType(data, normalise_language_name(language), code);
}

std::string definition_file_of(const DataDir &data, const std::string &syntax) {
  return absolute(definition_file(data, syntax));
}

Definition resolve_definition(const DataDir &data, std::string_view language, std::string_view code) {
  Definition definition;
  definition.syntax = syntax_of(data, language, code);
  definition.file = definition_file_of(data, definition.syntax);
  return definition;
}

}  // namespace sorvane::tintara
