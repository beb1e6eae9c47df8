/*
 * Prints "Hello, world!" and a newline from a name in a string.
 */
#include <iostream>
#include <string>

int main() {
    std::string name = "world";
    std::cout << "Hello, " << name << "!\n";
}
