// A link-time stand-in for the C++ allocation functions: once armed, every
// allocation through operator new fails as it does when memory runs out, so
// that whatever C++ runs behind a library call throws std::bad_alloc. A C
// program arms it with tintara_test_fail_allocations(1).
#include <cstdlib>
#include <new>

namespace {

bool failing = false;

void *allocate(std::size_t size) {
  if (failing) throw std::bad_alloc();
  if (void *block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void *allocate_aligned(std::size_t size, std::align_val_t alignment) {
  if (failing) throw std::bad_alloc();
  const auto align = static_cast<std::size_t>(alignment);
  if (void *block = std::aligned_alloc(align, (size + align - 1) / align * align)) return block;
  throw std::bad_alloc();
}

}  // namespace

extern "C" void tintara_test_fail_allocations(int on) { failing = on != 0; }

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void *operator new(std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void *operator new[](std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return failing ? nullptr : std::malloc(size == 0 ? 1 : size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return failing ? nullptr : std::malloc(size == 0 ? 1 : size); }
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
void operator delete(void *block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void *block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void *block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t, std::align_val_t) noexcept { std::free(block); }
