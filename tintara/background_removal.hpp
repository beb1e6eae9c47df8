// Removing folders on a helper thread, off the path of the call that is done
// with them: emptying a folder of thousands of files costs more than what
// made them.
#pragma once

#include <functional>
#include <string>

namespace sorvane::tintara {

// Removes a folder inside the process folder with everything in it. One still
// waiting when the process ends goes with the process folder.
void remove_folder_later(std::string folder);

// Runs the work on the helper thread; it is done before the process ends
// through exit. The work must not throw.
void run_later(std::function<void()> work);

}  // namespace sorvane::tintara
