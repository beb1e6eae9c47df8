// The interpreter line ("#!") of a content, and the languages its program
// names.
#pragma once

#include "tintara/detector/model.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace sorvane::tintara::detector {

// The program of a "#!" line: its name, or the first word after "env" that
// is no option or setting; "" without such a line.
std::string interpreter_of(std::string_view content);

// The languages of the interpreter line's program; "python3.11" is known as
// "python3", "perl5.36" as "perl".
std::vector<std::string> interpreter_languages(const Model &model, std::string_view content);

}  // namespace sorvane::tintara::detector
