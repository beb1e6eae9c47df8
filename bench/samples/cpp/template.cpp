// Returns the larger value by operator>; on a tie, b.
template <typename T>
T max_of(T a, T b) {
    return a > b ? a : b;
}
