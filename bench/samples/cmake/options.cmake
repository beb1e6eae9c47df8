set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
add_subdirectory(third_party/libfoo)
