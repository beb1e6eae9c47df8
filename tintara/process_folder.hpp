// The library's own folder for this process: the themes handed to the engine
// and the engine's working folders live in it.
//
// It lies in the first of these that takes it: the user's runtime folder
// ($XDG_RUNTIME_DIR, a memory file system on a desktop) when it is the user's
// own and no one else's, $TMPDIR, /tmp. Each process makes its own on first
// use (a forked child too, and anew when something removed it, as cleaners of
// the temporary folder do) and removes it with everything in it at exit. The
// library takes no signal: a host that wants the folder gone when a signal
// ends it calls highlight_remove_process_folder from its handler.
//
// A lock on the folder's lock file is held for the process's life, so that a
// later process removes the folders of processes that ended without removing
// theirs (SIGKILL, _exit, an ending signal) and never one of a live process.
#pragma once

#include <string>
#include <vector>

namespace sorvane::tintara {

// The folder's path; empty when it cannot be made.
const std::string &process_folder();

// Why there is no folder, naming the folders tried; empty when there is one.
std::string process_folder_failure();

// The folders the process folder may be made in, in order of preference.
std::vector<std::string> process_folder_places();

// Removes the process's folder with everything in it, in this process only.
// Safe inside a signal handler.
void remove_process_folder() noexcept;

// Removes the folders that ended processes left in `place`; never one whose
// process lives on (its lock is held) nor one of another user.
void remove_abandoned_folders(const std::string &place);

}  // namespace sorvane::tintara
