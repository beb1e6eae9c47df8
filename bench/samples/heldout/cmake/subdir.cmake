add_subdirectory(external/json)
target_link_libraries(foo PRIVATE nlohmann_json::nlohmann_json)
