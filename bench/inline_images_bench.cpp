// Cost of embedding an image: Base64 of a few image sizes and the MIME lookup
// by name, which should stay a binary search of about eleven comparisons.
#include "extensions/base64.h"
#include "extensions/mime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void EncodeImageBytes(benchmark::State &state) {
  std::vector<unsigned char> bytes(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 31);
  for (auto _ : state) {
    char *text = b64_encode(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(text);
    std::free(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(EncodeImageBytes)->Arg(4 << 10)->Arg(256 << 10)->Arg(8 << 20);

void MimeByName(benchmark::State &state) {
  const char *names[] = {"photo.JPG", "a.b.tar.gz", "README", "unknown.qqq", "logo.svg"};
  std::size_t i = 0;
  for (auto _ : state) {
    char *type = get_mime(names[i++ % 5], 0);
    benchmark::DoNotOptimize(type);
    std::free(type);
  }
}
BENCHMARK(MimeByName);

}  // namespace

BENCHMARK_MAIN();
