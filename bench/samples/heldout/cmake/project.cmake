cmake_minimum_required(VERSION 3.14)
project(hello LANGUAGES CXX)

set(CMAKE_CXX_STANDARD 17)
add_executable(hello main.cpp)
