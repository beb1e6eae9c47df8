// From a document's free-text language name to one syntax of the data directory.
#pragma once

#include "tintara/data_dir.hpp"

#include <string>
#include <string_view>

namespace sorvane::tintara {

// Lower-cases, reduces a brace form ("{r, echo=FALSE}" -> "r") and applies the
// alias table ("c++" -> "cpp", "m" -> "objc", ...).
std::string normalise_language_name(std::string_view name);

// The syntax of the first first-line pattern that matches the code's first
// line, or the empty text; a first line longer than a kilobyte matches none.
std::string analyzeFile(const DataDir &data, std::string_view code);

// The extension table's syntax for the name, else the first-line analysis,
// else the name itself.
std::string guessFileType(const DataDir &data, std::string_view name, std::string_view code);

}  // namespace sorvane::tintara
