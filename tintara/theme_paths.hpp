// Where theme files lie: the themes folders of the data directory's search
// list, and the rule that only an argument holding "/" is taken as a path.
#pragma once

#include <optional>
#include <string>

namespace sorvane::tintara {

// The path of "themes/" (with `base16`, "themes/base16/") followed by `name`
// below the first search folder that holds it; without such a folder the
// same path relative to the working directory. An empty name gives the
// folder itself, ending with "/".
std::string theme_path(const std::string &name, bool base16);

// Whether the canonical path lies inside the folder, which is compared as
// resolved too: a themes folder reached through a link holds the files of
// the folder it points to.
bool lies_in(const std::string &canonical, const std::string &folder);

// Whether the file lies, once resolved, in the folders where the engine's own
// data is installed: only such a theme is system data that the engine may
// run as it is.
bool in_engine_data(const std::string &path);

// The first folder of the search list, or the empty text.
std::string first_data_folder();

// The theme file an argument names: an existing entry when the argument holds
// "/", else the name (".theme" appended when missing) in the themes folders.
// Nothing when no such file exists.
std::optional<std::string> find_theme_file(const std::string &name_or_path);

}  // namespace sorvane::tintara
