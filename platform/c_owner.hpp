// Ownership of what a C library hands out together with the one function
// that gives it back. Each library family declares its owners over these in
// a header of its own, so no file writes a deleter of its own.
#pragma once

#include <memory>

namespace sorvane::platform {

// The deleter of an owner: std::unique_ptr never calls it with a null
// pointer, so a release function that rejects null is safe here.
template <auto Release>
struct ReleaseWith {
  template <class T>
  void operator()(T *resource) const noexcept {
    Release(resource);
  }
};

template <class T, auto Release>
using COwner = std::unique_ptr<T, ReleaseWith<Release>>;

// A C struct that lives in place (not on the heap) and owns memory once its
// initializer succeeded, as libyaml's parser, document and event do; the
// release function runs only after an initializer reported success.
template <class T, auto Release>
class CInPlace {
 public:
  CInPlace() = default;
  ~CInPlace() {
    if (live_) Release(&value_);
  }
  CInPlace(const CInPlace &) = delete;
  CInPlace &operator=(const CInPlace &) = delete;

  T *get() { return &value_; }
  T &operator*() { return value_; }
  T *operator->() { return &value_; }
  bool live() const { return live_; }

  // The initializer's C result (nonzero on success) becomes the value's
  // state; it is returned again for the caller's test.
  bool adopt(int initialized) {
    live_ = initialized != 0;
    return live_;
  }

 private:
  T value_{};
  bool live_ = false;
};

}  // namespace sorvane::platform
