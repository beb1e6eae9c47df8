#include "sorvane_cli/render_loop.hpp"

#include "platform/appearance/interface_style.hpp"
#include "platform/files/atomic_write.hpp"
#include "platform/files/folder.hpp"
#include "platform/files/stream_file.hpp"
#include "platform/files/write_all.hpp"
#include "rendering/appearance_choice.hpp"
#include "rendering/code_block_pool.hpp"
#include "rendering/log_categories.hpp"
#include "rendering/settings.hpp"
#include "sorvane_cli/arguments.hpp"
#include "sorvane_cli/console.hpp"
#include "sorvane_cli/file_id.hpp"
#include "sorvane_cli/listing.hpp"
#include "sorvane_cli/page_render.hpp"
#include "sorvane_cli/parallel_render.hpp"

#include <unistd.h>

#include <cerrno>
#include <exception>
#include <optional>
#include <system_error>

namespace sorvane::cli {

namespace fs = std::filesystem;

namespace {

// Thrown by the per-file steps whose failure is "Error processing ...".
struct ProcessingError {
  std::string description;
};

// Thrown when a file's page would replace the page of an earlier file of the
// same run: that file fails, the run goes on with the others.
struct RefusedPage {
  std::string description;
};

fs::path output_of(const RunState &state, const fs::path &argument) {
  if (!platform::is_folder(*state.dest)) {
    // "-o name/" asks for a folder: never a file of that name instead.
    if (state.dest_names_folder) throw ProcessingError{"there is no folder " + state.dest->string() + "/"};
    return *state.dest;
  }
  return *state.dest / page_file_name(argument);
}

void refuse_overwriting_a_source(RunState &state, const fs::path &output, const fs::path &source) {
  const auto output_id = file_id(output);
  if (!output_id) return;
  if (output_id == file_id(source) || state.arguments.contains(*output_id))
    throw ProcessingError{"the output " + output.string() + " is one of the source files"};
}

// The count goes up only after a successful write, so a refused or failed page is not part of the
// final total.
void write_page(RunState &state, const fs::path &argument, const fs::path &source, const std::string &page) {
  if (!state.dest) {
    if (!platform::write_all(STDOUT_FILENO, page)) throw ProcessingError{std::error_code(errno, std::generic_category()).message()};
    ++state.n;
    return;
  }
  const fs::path output = output_of(state, argument);
  refuse_overwriting_a_source(state, output, source);
  if (auto earlier = state.written.earlier_owner(output, source)) {
    throw RefusedPage{"its page " + output.string() + " would replace the page of " + earlier->string() +
                      "; not written"};
  }
  // A device or FIFO (-o /dev/null) is written into: renaming a file over it
  // would destroy it.
  std::string failure;
  const bool written = platform::is_stream_file(output) ? platform::write_into_stream_file(output, page, failure)
                                                        : platform::write_file_atomically(output, page, failure);
  if (!written) throw ProcessingError{"unable to write " + output.string() + ": " + failure};
  // Recorded after the write, not before: until then the output may not exist, and a file renamed
  // into place brings a new inode.
  state.written.record(output, argument, source);
  if (state.verbose) print_out("  ... stored in " + output.string());
  ++state.n;
}

void report_processing_failure(const fs::path &argument, const std::string &description) {
  print_err("Error processing " + argument.string() + ": " + description);
  rendering::OSLog::cli().error("Error processing the file %{private}@: %{public}@", argument.string(), description);
}

// Ends the whole run, so the files after this one are not processed.
[[noreturn]] void report_processing_error(const fs::path &argument, const std::string &description) {
  report_processing_failure(argument, description);
  throw ProgramExit{1};
}

// "AppleInterfaceStyle", or "Light" when there is none. The desktop is asked
// only when its answer can change a page: asking loads the GIO stack, which
// costs more than a whole plain page, and unasked either appearance gives the
// same pages.
std::string interface_type(const rendering::Settings &settings) {
  if (!rendering::pages_differ_by_appearance(settings)) return "Light";
  return platform::interface_style().value_or("Light");
}

void replay(const RenderedPage &page) {
  if (!page.out.empty()) platform::write_all(STDOUT_FILENO, page.out);
  if (!page.err.empty()) platform::write_all(STDERR_FILENO, page.err);
}

// The per-file steps; the render is a worker's when one made the page.
void process_file(RunState &state, std::size_t index, PageWorkers *workers) {
  const fs::path &argument = state.files[index];
  const fs::path source = source_of(argument);
  if (!is_readable(source)) {
    print_err("Unable to read the file " + source.string());
    rendering::OSLog::cli().error("Unable to read the file %{private}@", source.string());
    throw ProgramExit{127};
  }
  if (state.verbose) print_out("- processing " + source.string() + " ...");
  std::optional<RenderedPage> ahead = workers != nullptr ? workers->take(index, source) : std::nullopt;
  const RenderedPage page = ahead ? std::move(*ahead) : render_page(state, argument, source);
  replay(page);
  if (page.outcome != RenderedPage::Outcome::page) report_processing_error(argument, page.text);
  try {
    write_page(state, argument, source, page.text);
  } catch (const RefusedPage &refused) {
    report_processing_failure(argument, refused.description);
    state.page_refused = true;
  } catch (const ProcessingError &error) {
    report_processing_error(argument, error.description);
  } catch (const std::exception &error) {
    report_processing_error(argument, describe_failure(error));
  }
}

// Many files: the first render colours the code blocks of all of them.
void pool_code_blocks(const RunState &state) {
  if (state.files.size() < 2) return;
  std::vector<fs::path> sources;
  // Resolved as in process_file, so that a bundle is pooled under the same path it is later
  // rendered from.
  for (const auto &argument : state.files) sources.push_back(source_of(argument));
  rendering::pool_code_blocks(*state.settings, sources);
}

// The first file on its own: its render colours the blocks of every file, which
// the workers for the others then inherit.
void render_files(RunState &state) {
  process_file(state, 0, nullptr);
  std::optional<PageWorkers> workers;
  if (const std::size_t count = worker_count(state, 1); count > 0) {
    workers.emplace(state, 1, count);
    rendering::OSLog::cli().debug("Rendering %{public}d files in %{public}d worker processes.",
                                  static_cast<int>(state.files.size() - 1), static_cast<int>(workers->size()));
  }
  for (std::size_t index = 1; index < state.files.size(); ++index)
    process_file(state, index, workers ? &*workers : nullptr);
}

}  // namespace

fs::path executable_path() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : path;
}

void run_render_loop(RunState &state, const ArgumentParser &parser) {
  state.verbose = state.verbose && state.dest.has_value();
  if (state.verbose)
    for (const auto &line : settings_listing(state.program_name, *state.settings)) print_out(line);
  if (!state.appUrl) state.appUrl = executable_path().parent_path().parent_path();
  state.appBundleUrl = *state.appUrl / "Contents" / "Resources";
  if (state.files.size() > 1 && !(state.dest && platform::is_folder(*state.dest))) {
    print_err("Error: to process multiple files you must use the -o argument with a folder path!");
    throw ProgramExit{1};
  }
  state.n = 0;
  rendering::Settings::appBundleUrl = state.appBundleUrl;
  state.type = interface_type(*state.settings);
  if (state.files.empty()) parser.usage(1);
  pool_code_blocks(state);
  state.arguments = ArgumentFiles(state.files);
  render_files(state);
  if (state.page_refused) throw ProgramExit{1};
  if (state.verbose) print_out(state.n == 1 ? "Processed 1 file." : "Processed " + std::to_string(state.n) + " files.");
}

}  // namespace sorvane::cli
