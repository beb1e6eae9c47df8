find_package(fmt REQUIRED)
target_link_libraries(my_app PRIVATE fmt::fmt)
