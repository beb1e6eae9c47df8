import sys
from collections import Counter


def count_words(path):
    with open(path, encoding="utf-8") as handle:
        words = handle.read().split()
    return Counter(word.lower() for word in words)


for word, count in count_words(sys.argv[1]).most_common(10):
    print(f"{word}: {count}")
