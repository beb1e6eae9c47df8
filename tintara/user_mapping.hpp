// The engine's own user folder: the engine reads a "filetypes.conf" there (in
// the ".highlight" folder of the home that the password database gives, not
// $HOME) before the mapping of any data folder it is handed, and maps files
// by it.
#pragma once

namespace sorvane::tintara {

// Whether a file-type mapping lies in the engine's user folder or in
// $HOME/.highlight, now.
bool user_mapping_present();

}  // namespace sorvane::tintara
