// A Lua 5.4 chunk read back from its compiled form (lua_dump): the functions
// with their instructions, string constants, upvalue sources and nesting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::tintara {

struct LuaUpvalue {
  bool in_stack = false;  // a register of the enclosing function, else one of its upvalues
  unsigned index = 0;
};

struct LuaFunction {
  unsigned parameters = 0;
  unsigned stack_size = 0;
  std::vector<std::uint32_t> code;
  std::vector<std::optional<std::string>> constants;  // string constants only
  std::vector<LuaUpvalue> upvalues;
  std::vector<LuaFunction> nested;
};

// The chunk's main function, compiled from text; nothing when the text does
// not compile or the dump is not of the form read here.
std::optional<LuaFunction> compile_chunk(std::string_view source);

}  // namespace sorvane::tintara
