// A link-time stand-in for the C++ allocation functions: once armed, every
// allocation through operator new fails as it does when memory runs out, so
// that whatever C++ runs behind a library call throws std::bad_alloc. A C
// program arms it with tintara_test_fail_allocations(1) and reads how many
// allocations were refused with tintara_test_refused_allocations().
#include <cstdlib>
#include <new>

namespace {

bool failing = false;
long refused = 0;

void *allocate(std::size_t size) {
  if (failing) {
    ++refused;
    throw std::bad_alloc();
  }
  if (void *block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void *allocate_aligned(std::size_t size, std::align_val_t alignment) {
  if (failing) {
    ++refused;
    throw std::bad_alloc();
  }
  const auto align = static_cast<std::size_t>(alignment);
  if (void *block = std::aligned_alloc(align, (size + align - 1) / align * align)) return block;
  throw std::bad_alloc();
}

}  // namespace

extern "C" void tintara_test_fail_allocations(int on) { failing = on != 0; }
extern "C" long tintara_test_refused_allocations(void) { return refused; }

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void *operator new(std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void *operator new[](std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
void operator delete(void *block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void *block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void *block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t, std::align_val_t) noexcept { std::free(block); }
