// Whole pages: a Markdown document through the full pipeline to the complete
// page, with and without code blocks (each block is one run of the engine).
#include "rendering/settings.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using sorvane::rendering::Appearance;
using sorvane::rendering::Settings;

// Grows linearly with the number of sections. The index goes into each link, footnote label and
// function name, so every footnote reference has a definition of its own and no two code blocks
// are alike.
std::string document(int sections, bool with_code) {
  std::string text = "# Benchmark document :tada:\n\n";
  for (int i = 0; i < sections; ++i) {
    const std::string n = std::to_string(i);
    text += "## Section " + n + "\n\nSome *emphasis*, **strong** text, a [link](https://example.org/" + n +
            ") and `inline code` with :smile: and a footnote[^" + n + "].\n\n";
    text += "| a | b | c |\n|---|---|---|\n| 1 | 2 | 3 |\n| 4 | 5 | 6 |\n\n- [x] done\n- [ ] open\n\n";
    if (with_code) text += "```cpp\nint f" + n + "(int x) { return x * " + n + "; }\n```\n\n";
    text += "[^" + n + "]: Note " + n + ".\n\n";
  }
  return text;
}

// The static reference runs the lambda once, on the first call. The environment variables and the
// bundle path are set before Settings::shared() is first called here, and later benchmarks reuse
// the same object.
Settings &benchmark_settings() {
  static Settings &settings = [] () -> Settings & {
    const auto home = std::filesystem::temp_directory_path() / "sorvane-render-bench";
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    Settings::appBundleUrl = std::filesystem::path(SORVANE_APP_DIR) / "Contents" / "Resources";
    return Settings::shared();
  }();
  return settings;
}

// Settings and text are prepared before the loop, so only render and getCompleteHTML are timed;
// the body of the first is the input of the second.
void render_page(benchmark::State &state, bool with_code) {
  Settings &settings = benchmark_settings();
  const std::string text = document(static_cast<int>(state.range(0)), with_code);
  for (auto _ : state) {
    const std::string body = settings.render(text, "bench.md", Appearance::light, "/tmp");
    benchmark::DoNotOptimize(settings.getCompleteHTML("bench.md", body, "", "", "/tmp", Appearance::light));
  }
  // Throughput counts the bytes of Markdown read, not of HTML produced.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_PageWithoutCode(benchmark::State &state) { render_page(state, false); }
void BM_PageWithCodeBlocks(benchmark::State &state) { render_page(state, true); }

// The arguments are section counts, which state.range(0) hands to document().
BENCHMARK(BM_PageWithoutCode)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageWithCodeBlocks)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
