// Sorts 3, 1, 2 in descending order: 3, 2, 1.
auto values = std::vector<int>{3, 1, 2};
std::sort(values.begin(), values.end(), [](int a, int b) { return a > b; });
