/*
 * Resolves an argument to its Markdown source and renders that into a complete HTML page. Callers
 * pass the result of source_of to is_readable and then to render_page, which turns standard
 * exceptions into a failure outcome carrying their description.
 */
#include "sorvane_cli/page_render.hpp"

#include "platform/uti/text_bundle.hpp"
#include "platform/uti/type_identifier.hpp"
#include "rendering/settings.hpp"

#include <unistd.h>

#include <cerrno>
#include <new>
#include <system_error>

namespace sorvane::cli {

namespace fs = std::filesystem;

namespace {

rendering::Appearance appearance_of(const std::string &type) {
  // Anything but exactly "Light", an empty string included, gives dark.
  return type == "Light" ? rendering::Appearance::light : rendering::Appearance::dark;
}

}  // namespace

std::string describe_failure(const std::exception &error) {
  // An allocation failure is reported with the system's ENOMEM message instead of the exception's
  // own what().
  if (dynamic_cast<const std::bad_alloc *>(&error)) return std::error_code(ENOMEM, std::generic_category()).message();
  return error.what();
}

fs::path source_of(const fs::path &argument) {
  if (platform::type_identifier(argument) != platform::kTextBundleType) return argument;
  return platform::text_bundle_source(argument);
}

bool is_readable(const fs::path &source) { return ::access(source.c_str(), R_OK) == 0; }

fs::path page_file_name(const fs::path &argument) {
  fs::path name = argument.filename();
  // "notes.v2.md" becomes "notes.v2.html"; a name without an extension gains one.
  name.replace_extension("html");
  return name;
}

RenderedPage render_page(const RunState &state, const fs::path &argument, const fs::path &source) {
  const rendering::Appearance appearance = appearance_of(state.type);
  try {
    // Taken from the source, so for a text bundle it is the folder holding the inner file, while
    // the name passed to getCompleteHTML is the argument's.
    const fs::path folder = source.parent_path();
    const std::string body = state.settings->render(source, appearance, folder.string());
    return {RenderedPage::Outcome::page, source,
            state.settings->getCompleteHTML(argument.filename().string(), body, "", "", folder, appearance), {}, {}};
  } catch (const std::exception &error) {
    // CMARK_Error, and whatever else a render of a hostile document may throw
    // (a document too large for the memory left): reported, never a crash.
    return {RenderedPage::Outcome::failure, source, describe_failure(error), {}, {}};
  }
}

}  // namespace sorvane::cli
