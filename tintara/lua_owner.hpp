// The owner of a Lua state.
#pragma once

#include "platform/c_owner.hpp"

#include <lua.hpp>

namespace sorvane::tintara {

using LuaStateOwner = sorvane::platform::COwner<lua_State, lua_close>;

}  // namespace sorvane::tintara
