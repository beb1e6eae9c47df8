def fibonacci(limit):
    """Yields the Fibonacci numbers below limit."""
    a, b = 0, 1
    while a < limit:
        yield a
        a, b = b, a + b


if __name__ == "__main__":
    for number in fibonacci(100):
        print(number)
