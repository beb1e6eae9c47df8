// Code formatting: a code fragment and a free-text language name to HTML.
#include "platform/files/regular_file.hpp"
#include "tintara/data_dir.hpp"
#include "tintara/definition_file.hpp"
#include "tintara/definition_snapshot.hpp"
#include "tintara/engine_errors.hpp"
#include "tintara/entries.hpp"
#include "tintara/generator.hpp"
#include "tintara/library_log.hpp"
#include "tintara/process_folder.hpp"
#include "tintara/render_time.hpp"
#include "tintara/text.hpp"
#include "tintara/tintara.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <limits>

namespace {

using sorvane::tintara::ChildResult;
using sorvane::tintara::RenderTime;

// Turns one block of code into HTML with one run of the engine. The language name and the code
// settle the definition file first; a block the render has no time for, or has refused before,
// stops there. Otherwise the engine writes to a file of its own, which is read back and deleted. A
// failed run is logged by its cause, and a block that was too slow is recorded in the shared
// render time, where later calls look it up.
constexpr const char kRenderTimeSpent[] =
    "The highlighting engine's time for this document ran out: the rest of its code stays plain";

// Writes through `exit` unchecked: highlight_format_string2 has replaced a null one before its
// first call here.
char *fail(int *exit) {
  *exit = 1;
  return nullptr;
}

// The engine's output for the code goes into a file of the process folder, so
// that what the definition prints stays out of it; false when the folder or
// the file failed.
bool run_engine(const std::vector<std::string> &options, const char *code, ChildResult &run, std::string &html) {
  const std::string &folder = sorvane::tintara::process_folder();
  if (folder.empty()) {
    run.error = sorvane::tintara::process_folder_failure();
    return false;
  }
  // Counts over the whole process, so calls on several threads get different files: format-1.html,
  // then format-2.html.
  static std::atomic<unsigned long long> made{0};
  const std::string output = folder + "/format-" + std::to_string(++made) + ".html";
  std::vector<std::string> argv = options;
  argv.push_back("--output=" + output);
  RenderTime &time = sorvane::tintara::render_time();
  const auto start = RenderTime::Clock::now();
  run = sorvane::tintara::engine::run_for_files(folder, argv, code, {time.end_by(), {}});
  // Charged for failed runs too, as they use up the render's time just the same.
  time.charge(RenderTime::Clock::now() - start);
  std::string ignored;
  // The file is read only after a successful run, so the partial output of a failed one is never
  // taken for HTML; it is deleted either way.
  const bool read =
      run.succeeded() && sorvane::platform::read_regular_file(output, std::numeric_limits<std::size_t>::max(), html, ignored);
  ::unlink(output.c_str());
  // Gives report_failure a cause to log, as the run itself ended well.
  if (run.succeeded() && !read) run.error = "no output";
  return read;
}

// Says why the engine gave nothing; a block it ran out of time for is refused
// for the rest of the render.
void report_failure(const ChildResult &run, const std::string &syntax, const std::string &file, const char *code) {
  const auto &log = sorvane::tintara::library_log();
  if (run.signal == SIGABRT && sorvane::tintara::is_lua_error(run.err)) {
    log.error("Lua error (%{public}s) in %{public}s.lang", sorvane::tintara::lua_error_text(run.err), syntax);
  } else if (run.signal == SIGABRT) {
    // An abort without a Lua error is put down to a regular expression in the definition.
    log.error("Regex error (%{public}s) in %{public}s.lang", sorvane::tintara::regex_error_text(run.err), syntax);
  } else if (run.err.find("Lua error") != std::string::npos) {
    log.error("Lua error (%{public}s) in %{public}s.lang", sorvane::tintara::lua_error_text(run.err), syntax);
  } else if (!run.started || !run.error.empty()) {
    // Also reached when the process folder failed or the output could not be read, since
    // run_engine sets `error` for both.
    log.error("Cannot run the highlighting engine: %{public}s", run.error);
  } else if (run.hit_end_by) {
    // Tested before `timed_out`: here the render's time ended, not the block's own, so the block
    // is not refused.
    if (sorvane::tintara::render_time().first_notice_of_spent_time()) log.error(kRenderTimeSpent);
  } else if (run.timed_out) {
    log.error("The highlighting engine took too long for %{public}s.lang", syntax);
    // Recorded under the definition's identity and the code, the same pair that refused_at_once
    // asks for.
    sorvane::tintara::render_time().refuse(sorvane::tintara::definition_identity(file), code);
  } else if (std::string message = sorvane::tintara::engine_message(run.err);
             message.empty() || message.find("Unknown source file extension") != std::string::npos) {
    log.error("Unknown source file extension %{public}s", syntax);
  } else {
    log.error("Cannot highlight %{public}s: %{public}s", syntax, message);
  }
}

// A block the engine refused once, or one after the render's engine time ran
// out, is not run again; true when the caller is to fail.
bool refused_at_once(const std::string &syntax, const std::string &file, const char *code) {
  RenderTime &time = sorvane::tintara::render_time();
  const auto &log = sorvane::tintara::library_log();
  if (time.spent()) {
    if (time.first_notice_of_spent_time()) log.error(kRenderTimeSpent);
    return true;
  }
  // Asking first whether anything was refused spares the usual call from working out the
  // definition's identity.
  if (!time.refused_any() || !time.refused(sorvane::tintara::definition_identity(file), code)) return false;
  log.error("The highlighting engine took too long for %{public}s.lang", syntax);
  return true;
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

  // The code goes along with the language name because its first line can decide the syntax.
  const sorvane::tintara::Definition resolved =
      sorvane::tintara::resolve_definition(sorvane::tintara::data_dir(), language, code);
  const std::string &syntax = resolved.syntax;
  const auto &log = sorvane::tintara::library_log();
  if (resolved.file.empty()) {
    log.error("Unknown source file extension %{public}s", syntax);
    return fail(exit);
  }
  if (refused_at_once(syntax, resolved.file, code)) return fail(exit);
  std::vector<std::string> options = generator->formatting_options(fragment != 0);
  options.push_back("--config-file=" + resolved.file);
  ChildResult run;
  std::string html;
  if (run_engine(options, code, run, html)) {
    *exit = 0;
    // A copy the caller owns, as `html` ends with this call.
    return sorvane::tintara::copy_to_c(html);
  }
  report_failure(run, syntax, resolved.file, code);
  return fail(exit);
}

void sorvane::tintara::entries::highlight_format_string(const char *code, const char *language, void *context,
                                                       HFormatStringCallback callback, int fragment) {
  int status = 0;
  // The leading `::` picks the exported function rather than the body above, so the call passes
  // through the C boundary.
  char *html = ::highlight_format_string2(code, language, &status, fragment);
  // Called after a failure too, with null HTML and a status of 1 when the formatting gave up.
  if (callback != nullptr) callback(context, html, status);
  std::free(html);
}
