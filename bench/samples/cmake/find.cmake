find_package(Boost 1.74 REQUIRED COMPONENTS filesystem)
target_link_libraries(app PRIVATE Boost::filesystem)
