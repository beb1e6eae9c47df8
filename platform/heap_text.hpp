// Ownership of memory that a C interface allocated with malloc and hands to
// the caller to free.
#pragma once

#include "platform/c_owner.hpp"

#include <cstdlib>

namespace sorvane::platform {

// The standard library's functions may not be named as template arguments.
inline void free_block(void *block) { std::free(block); }

template <typename T>
using HeapPointer = COwner<T, free_block>;

// A NUL-terminated text from malloc.
using HeapText = HeapPointer<char>;

}  // namespace sorvane::platform
