cmake_minimum_required(VERSION 3.16)
project(demo)
add_executable(demo src/main.cpp)
