// Code formatting: a code fragment and a free-text language name to HTML.
#include "tintara/data_dir.hpp"
#include "tintara/definition_file.hpp"
#include "tintara/engine_errors.hpp"
#include "tintara/entries.hpp"
#include "tintara/generator.hpp"
#include "tintara/library_log.hpp"
#include "tintara/text.hpp"
#include "tintara/tintara.h"

#include <csignal>
#include <cstdlib>

namespace {

char *fail(int *exit) {
  *exit = 1;
  return nullptr;
}

}  // namespace

char *sorvane::tintara::entries::highlight_format_string2(const char *code, const char *language, int *exit,
                                                          int fragment) {
  int ignored_status = 0;
  if (exit == nullptr) exit = &ignored_status;
  sorvane::tintara::Generator *generator = sorvane::tintara::generator_on_demand();
  if (generator == nullptr) return fail(exit);
  if (code == nullptr) code = "";
  if (language == nullptr) language = "";

  const sorvane::tintara::Definition resolved =
      sorvane::tintara::resolve_definition(sorvane::tintara::data_dir(), language, code);
  const std::string &syntax = resolved.syntax;
  const auto &log = sorvane::tintara::library_log();
  if (resolved.file.empty()) {
    log.error("Unknown source file extension %{public}s", syntax);
    return fail(exit);
  }
  std::vector<std::string> options = generator->formatting_options(fragment != 0);
  options.push_back("--config-file=" + resolved.file);
  sorvane::tintara::ChildResult run = sorvane::tintara::engine::run(options, code);
  if (run.succeeded()) {
    *exit = 0;
    return sorvane::tintara::copy_to_c(run.out);
  }
  if (run.signal == SIGABRT) {
    log.error("Regex error (%{public}s) in %{public}s.lang", sorvane::tintara::regex_error_text(run.err), syntax);
  } else if (run.err.find("Lua error") != std::string::npos) {
    log.error("Lua error (%{public}s) in %{public}s.lang", sorvane::tintara::lua_error_text(run.err), syntax);
  } else if (!run.started) {
    log.error("Cannot run the highlighting engine: %{public}s", run.error);
  } else if (run.timed_out) {
    log.error("The highlighting engine took too long for %{public}s.lang", syntax);
  } else if (std::string message = sorvane::tintara::engine_message(run.err);
             message.empty() || message.find("Unknown source file extension") != std::string::npos) {
    log.error("Unknown source file extension %{public}s", syntax);
  } else {
    log.error("Cannot highlight %{public}s: %{public}s", syntax, message);
  }
  return fail(exit);
}

void sorvane::tintara::entries::highlight_format_string(const char *code, const char *language, void *context,
                                                       HFormatStringCallback callback, int fragment) {
  int status = 0;
  char *html = ::highlight_format_string2(code, language, &status, fragment);
  if (callback != nullptr) callback(context, html, status);
  std::free(html);
}
