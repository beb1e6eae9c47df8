// A program's own policy for the signals that end it: the highlighting
// library's folder goes first, then the signal ends the program as it would
// have. The library takes no signal of its host; its programs call this once,
// at start.
#pragma once

namespace sorvane::rendering {

// For every catchable signal whose default action ends the process and whose
// handling is still the default; a signal the program ignores or handles
// stays as it is.
void remove_code_folder_on_ending_signals();

}  // namespace sorvane::rendering
