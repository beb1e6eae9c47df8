/*
 * Prints one greeting line; std::endl also flushes the stream.
 */
#include <iostream>

int main() {
    std::cout << "Hello, world!" << std::endl;
    return 0;
}
