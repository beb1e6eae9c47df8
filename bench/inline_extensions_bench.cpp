// Cost of a heading anchor (decode, two JIT-compiled substitutions, lower-case,
// encode) and of an emoji lookup, a binary search over 1,799 rows.
#include "extensions/emoji_table.h"
#include "extensions/heads_utils.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void HeadingAnchor(benchmark::State &state) {
  const char *titles[] = {"Hello World", "Use *fast* mode [here](a.b/c)", "Straße Ärger — 1. Teil",
                          "日本語の見出し :tada:"};
  std::size_t i = 0;
  for (auto _ : state) {
    char *anchor = process_title(titles[i++ % 4]);
    benchmark::DoNotOptimize(anchor);
    std::free(anchor);
  }
}
BENCHMARK(HeadingAnchor);

void EmojiLookup(benchmark::State &state) {
  const char *names[] = {"smile", "+1", "zzz", "nosuch", "south_georgia_south_sandwich_islands"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(get_emoji_url(names[i++ % 5]));
  }
}
BENCHMARK(EmojiLookup);

}  // namespace

BENCHMARK_MAIN();
