/*
 * Binds all symbols at load time and keeps them local; without a handle, lookups return null.
 */
#include "platform/dynamic/loaded_library.hpp"

#include <dlfcn.h>

namespace sorvane::platform {

LoadedLibrary::LoadedLibrary(const char *soname) : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

void *LoadedLibrary::address(const char *name) const { return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr; }

}  // namespace sorvane::platform
