// A theme judged by the engine side by side with other runs, before it is made
// current: its verdict is then remembered, and making it current asks the
// engine nothing.
#pragma once

#include "tintara/engine_theme.hpp"

#include <memory>
#include <string>

namespace sorvane::tintara {

// The theme that the name or path stands for, with its path, when its text
// can be made and the engine has not judged that text yet; null otherwise.
// Logs nothing.
std::shared_ptr<const EngineTheme> theme_to_judge(const std::string &name_or_path, std::string &path);

// Asks the engine's verdict on the theme at `path` and remembers it; touches
// nothing of the generator, so it may run beside a colouring.
void judge_theme(const std::string &path, const std::shared_ptr<const EngineTheme> &theme) noexcept;

}  // namespace sorvane::tintara
