// Everything after the argument loop: the verbose listing, the application
// location, the checks on the file list and the per-file render and output.
#pragma once

#include "sorvane_cli/run_state.hpp"

#include <filesystem>

namespace sorvane::cli {

// The folder of the running program's real file (/proc/self/exe), so that a
// program found through PATH or a link still finds its application.
std::filesystem::path executable_path();

// Runs the steps after parsing; throws ProgramExit on every failure, returns
// when every file has been written.
void run_render_loop(RunState &state, const class ArgumentParser &parser);

}  // namespace sorvane::cli
