// A shared library loaded when it is first needed instead of at start: a
// dependency that most runs never use then costs nothing in those runs. Once
// loaded it stays for the rest of the process (libraries such as GIO start
// threads and register types that must not vanish under them).
#pragma once

namespace sorvane::platform {

class LoadedLibrary {
 public:
  // Loads the library by its shared-object name; nothing when it is missing.
  explicit LoadedLibrary(const char *soname);
  LoadedLibrary(const LoadedLibrary &) = delete;
  LoadedLibrary &operator=(const LoadedLibrary &) = delete;

  // The function of that name, in the library or one it depends on, typed as
  // the declaration given (e.g. symbol<decltype(g_free)>("g_free")); null when
  // it is not there.
  template <typename Function>
  Function *symbol(const char *name) const {
    return reinterpret_cast<Function *>(address(name));
  }

 private:
  void *address(const char *name) const;
  void *handle_ = nullptr;
};

}  // namespace sorvane::platform
