// Reading the reason out of what the engine wrote when a run failed.
#pragma once

#include <string>

namespace sorvane::tintara {

// Whether the exception that aborted a run came from Lua: a definition's
// function raised an error while it ran.
bool is_lua_error(const std::string &err);
// "Lua error ( <text> ) in <file>" -> "<text>", or the aborting Lua
// exception's own text; empty when neither.
std::string lua_error_text(const std::string &err);
// The regular-expression library's message of an aborted run.
std::string regex_error_text(const std::string &err);
// The engine's message without its "highlight: " prefix, on one line.
std::string engine_message(const std::string &err);

}  // namespace sorvane::tintara
