/*
 * Prints three integers from a vector, one on each line.
 */
#include <iostream>
#include <vector>

int main() {
    std::vector<int> values{1, 2, 3};
    for (const auto &value : values) {
        std::cout << value << '\n';
    }
}
