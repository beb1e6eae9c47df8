// sorvane_cli: renders Markdown files to complete HTML pages.
#include "rendering/ending_signals.hpp"
#include "rendering/settings.hpp"
#include "sorvane_cli/arguments.hpp"
#include "sorvane_cli/render_loop.hpp"

#include <string>
#include <vector>

// Fills the run state, then parses the arguments before rendering. Both steps may end the run by
// throwing ProgramExit, whose code becomes the exit status.
int main(int argc, char **argv) {
  using namespace sorvane::cli;
  sorvane::rendering::remove_code_folder_on_ending_signals();
  RunState state;
  const std::string argument0 = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  // The name comes from argument 0, with a fixed one when that is absent or empty.
  state.cliUrl = argument0.empty() ? std::filesystem::path("sorvane_cli") : file_url(argument0);
  state.program_name = state.cliUrl.filename().string();
  state.settings = &sorvane::rendering::Settings::shared();
  std::vector<std::string> arguments(argv, argv + argc);
  // The parser starts at index 1, so argument 0 must exist.
  if (arguments.empty()) arguments.emplace_back("sorvane_cli");
  try {
    ArgumentParser parser(state, std::move(arguments));
    parser.parse();
    run_render_loop(state, parser);
  } catch (const ProgramExit &exit) {
    return exit.code;
  }
  return 0;
}
