/*
 * Prints "The answer is 42.", the argument filling the braces.
 */
#include <fmt/core.h>

int main() {
  fmt::print("The answer is {}.\n", 42);
}
