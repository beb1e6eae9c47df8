// The library's own folder for this process, below $TMPDIR (or /tmp): the
// themes handed to the engine and the engine's working folder live in it.
//
// Each process makes its own on first use (a forked child too, and anew when
// something removed it, as cleaners of the temporary folder do) and removes it
// with everything in it when it ends: at exit, and on any signal whose default
// action ends the process, unless the host has taken that signal over (its
// handler then decides how the process ends). Only SIGKILL and _exit leave the
// folder behind; its name is unique and no later process ever reads it.
#pragma once

#include <string>

namespace sorvane::tintara {

// The folder's path; empty when it cannot be made.
const std::string &process_folder();

}  // namespace sorvane::tintara
