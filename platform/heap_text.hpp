// Ownership of memory that a C interface allocated with malloc and hands to
// the caller to free.
#pragma once

#include <cstdlib>
#include <memory>

namespace sorvane::platform {

struct FreeDeleter {
  void operator()(void *block) const { std::free(block); }
};

template <typename T>
using HeapPointer = std::unique_ptr<T, FreeDeleter>;

// A NUL-terminated text from malloc.
using HeapText = HeapPointer<char>;

}  // namespace sorvane::platform
