// Accuracy and time per guess of the language detector, by language, on code
// blocks cut from files that the project writes itself and that ship in the
// Debian packages it depends on.
//
//   detector_bench [source folder] [language]
//
// With a language (an expected answer, such as "sh"), the samples of it that
// the detector misses are printed after the tables.
//
// A sample is the first lines of a file, as a code block in a document would
// hold them; the expected answer is the engine's name for its language.
//
// Three sets are reported apart. The tuning set is what the detector's rules
// were shaped on. The held-out set (bench/samples/heldout, short blocks of
// the kind documents hold, and excerpts from the middle of files in Debian
// packages) is only measured: tuning against it would make it a second
// tuning set and its figure meaningless. The README set
// (bench/readme_fences/fences.jsonl, see collect.py there) holds the labelled
// fences of real documents as they occur, the label hidden; a guess counts
// when it leads to the language definition that the label leads to, as the
// highlighting would take them. C and C++ lead to one definition: the README
// fences labelled with either are also counted by the detector's own name.
#include "platform/heap_text.hpp"
#include "tintara/data_dir.hpp"
#include "tintara/definition_file.hpp"
#include "tintara/detector/detector.hpp"
#include "tintara/guessing.h"
#include "tintara/language_name.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLinesPerSample = 40;
constexpr int kRepeats = 5;

struct Sample {
  std::string set;
  std::string language;
  std::string path;
  std::string code;
  // The answer counts when it leads to `language` as a definition.
  bool by_definition = false;
  // The label as the highlighting reads it ("c++" -> "cpp").
  std::string label;
};

// The definition that a language name leads to, as the highlighting takes
// it; "" when it leads to none or to plain text.
std::string definition_of(const sorvane::tintara::DataDir &data, const std::string &name, const std::string &code) {
  const std::string syntax = sorvane::tintara::syntax_of(data, name, code);
  if (syntax.empty() || syntax == "txt" || syntax.find('/') != std::string::npos) return {};
  return sorvane::tintara::file_exists(data.lang_path(syntax + ".lang")) ? syntax : "";
}

const sorvane::tintara::DataDir &application_data() {
  static const sorvane::tintara::DataDir data = [] {
    sorvane::tintara::DataDir loaded;
    loaded.init_search_directories(std::string(SORVANE_APP_DIR) + "/Contents/Resources/highlight/");
    loaded.load_file_type_config("filetypes");
    return loaded;
  }();
  return data;
}

void add_readme_fences(std::vector<Sample> &samples, const fs::path &file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const auto fence = nlohmann::json::parse(line, nullptr, false);
    if (fence.is_discarded()) continue;
    const std::string definition = definition_of(application_data(), fence["label"].get<std::string>(), "");
    if (definition.empty()) continue;
    samples.push_back({"README", definition, fence["source"].get<std::string>(), fence["code"].get<std::string>(), true,
                       sorvane::tintara::normalise_language_name(fence["label"].get<std::string>())});
  }
}

struct Tally {
  int samples = 0;
  int correct = 0;
  double microseconds = 0;
  std::map<std::string, int> wrong;
};

std::string lines_of(const fs::path &path, int skip, int count) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  // A file too short for the excerpt is taken whole.
  if (static_cast<int>(lines.size()) < skip + count) skip = 0;
  std::string code;
  for (int index = skip; index < skip + count && index < static_cast<int>(lines.size()); ++index) {
    code += lines[index] + "\n";
  }
  return code;
}

std::string first_lines(const fs::path &path) { return lines_of(path, 0, kLinesPerSample); }

// The part of a file a document would quote: past its licence header.
constexpr int kExcerptSkip = 40;
constexpr int kExcerptLines = 20;
std::string excerpt(const fs::path &path) { return lines_of(path, kExcerptSkip, kExcerptLines); }

std::string current_set = "tuning";

void add_files(std::vector<Sample> &samples, const std::string &language, const fs::path &folder,
               const std::vector<std::string> &endings, std::size_t limit = 1000, std::size_t offset = 0,
               std::string (*cut)(const fs::path &) = first_lines) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  std::vector<fs::path> paths;
  for (const auto &entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    for (const auto &ending : endings) {
      if (entry.is_regular_file() && name.size() >= ending.size() && name.ends_with(ending)) paths.push_back(entry.path());
    }
  }
  std::sort(paths.begin(), paths.end());
  paths.erase(paths.begin(), paths.begin() + static_cast<long>(std::min(offset, paths.size())));
  if (paths.size() > limit) paths.resize(limit);
  for (const auto &path : paths) samples.push_back({current_set, language, path.string(), cut(path), false, {}});
}

void add_file(std::vector<Sample> &samples, const std::string &language, const fs::path &path) {
  std::error_code error;
  if (fs::is_regular_file(path, error)) samples.push_back({current_set, language, path.string(), first_lines(path), false, {}});
}

std::vector<Sample> collect(const fs::path &source) {
  std::vector<Sample> samples;
  // Written for this benchmark, one folder per expected answer.
  for (const auto &entry : fs::directory_iterator(source / "bench/samples")) {
    if (entry.is_directory() && entry.path().filename() != "heldout") add_files(samples, entry.path().filename().string(), entry.path(), {""});
  }
  // The project's own files.
  add_files(samples, "cpp", source / "tintara", {".cpp"});
  add_files(samples, "cpp", source / "tintara/detector", {".cpp"});
  add_files(samples, "c", source / "tintara", {".h"});
  add_files(samples, "c", source / "platform/log", {".h"});
  for (const char *script : {"tools/bootstrap", "run.sh", "test.sh", ".ci/run"}) add_file(samples, "sh", source / script);
  add_file(samples, "cmake", source / "CMakeLists.txt");
  add_files(samples, "cmake", source / "cmake", {".cmake"});
  add_files(samples, "lua", source / "tests/tintara/fixtures/theme_data/themes", {".theme"});
  add_file(samples, "md", source / "README.md");
  // Files of the highlighting engine's Debian packages.
  add_files(samples, "lua", "/usr/share/highlight/themes", {".theme"}, 10);
  add_files(samples, "lua", "/usr/share/highlight/langDefs", {".lang"}, 10);
  add_files(samples, "python", "/usr/share/doc/highlight/examples", {".py"});
  add_files(samples, "perl", "/usr/share/doc/highlight/examples", {".pl", ".pm"});

  current_set = "held-out";
  std::error_code error;
  for (const auto &entry : fs::directory_iterator(source / "bench/samples/heldout", error)) {
    if (entry.is_directory()) add_files(samples, entry.path().filename().string(), entry.path(), {""});
  }
  const struct {
    const char *language;
    const char *folder;
    std::vector<std::string> endings;
    std::size_t limit;
    std::size_t offset;
  } debian[] = {
      {"python", "/usr/lib/python3/dist-packages/yaml", {".py"}, 8, 0},
      {"ruby", "/usr/lib/ruby/3.1.0", {".rb"}, 8, 0},
      {"perl", "/usr/share/perl5/Dpkg", {".pm"}, 8, 0},
      {"c", "/usr/share/doc/zlib1g-dev/examples", {".c"}, 4, 0},
      {"c", "/usr/share/doc/nettle-dev/examples", {".c"}, 4, 0},
      {"cpp", "/usr/share/doc/nlohmann-json3-dev/examples", {".cpp"}, 8, 0},
      {"go", "/usr/share/doc/git/contrib/persistent-https", {".go"}, 8, 0},
      {"sh", "/usr/share/doc/git/contrib", {".sh"}, 8, 0},
      {"sql", "/usr/share/postgresql/15/extension", {".sql"}, 8, 0},
      {"css", "/usr/share/doc/python3/_static", {".css"}, 4, 0},
      {"css", "/usr/share/doc/nodejs/api/assets", {".css"}, 4, 0},
      {"js", "/usr/share/doc/nodejs/api/assets", {".js"}, 4, 0},
      {"html", "/usr/share/doc/valgrind/html", {".html"}, 6, 0},
      {"json", "/usr/share/doc/nodejs/api", {".json"}, 4, 0},
      {"lua", "/usr/share/highlight/themes", {".theme"}, 8, 100},
      {"lua", "/usr/share/highlight/langDefs", {".lang"}, 8, 100},
  };
  for (const auto &row : debian) add_files(samples, row.language, row.folder, row.endings, row.limit, row.offset, excerpt);
  add_readme_fences(samples, source / "bench/readme_fences/fences.jsonl");
  return samples;
}

std::string guess(const std::string &code) {
  const sorvane::platform::HeapText answer(detector_guess_language(code.c_str()));
  return answer ? answer.get() : "";
}

void report(const std::map<std::string, Tally> &tallies) {
  std::printf("%-8s %7s %7s %9s %10s  %s\n", "language", "samples", "correct", "accuracy", "us/guess", "wrong answers");
  int all_samples = 0;
  int all_correct = 0;
  double all_microseconds = 0;
  for (const auto &[language, tally] : tallies) {
    std::string wrong;
    for (const auto &[answer, count] : tally.wrong) wrong += answer + "(" + std::to_string(count) + ") ";
    std::printf("%-8s %7d %7d %8.0f%% %10.0f  %s\n", language.c_str(), tally.samples, tally.correct,
                100.0 * tally.correct / tally.samples, tally.microseconds / tally.samples, wrong.c_str());
    all_samples += tally.samples;
    all_correct += tally.correct;
    all_microseconds += tally.microseconds;
  }
  std::printf("%-8s %7d %7d %8.0f%% %10.0f\n", "all", all_samples, all_correct, 100.0 * all_correct / all_samples,
              all_microseconds / all_samples);
}

}  // namespace

int main(int argc, char **argv) {
  const fs::path source = argc > 1 ? argv[1] : SORVANE_SOURCE_DIR;
  sorvane::tintara::detector::use_model_file(std::string(SORVANE_APP_DIR) + "/lib/tintara/detector.data");
  const auto samples = collect(source);
  if (samples.empty()) {
    std::fprintf(stderr, "detector_bench: no samples below %s\n", source.c_str());
    return 1;
  }
  const auto load_start = std::chrono::steady_clock::now();
  (void)guess("x");
  const double load_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - load_start).count();

  const std::string shown_misses = argc > 2 ? argv[2] : "";
  std::vector<std::string> misses;
  std::map<std::string, std::map<std::string, Tally>> sets;
  for (const auto &sample : samples) {
    auto &tallies = sets[sample.set];
    std::string answer;
    const auto start = std::chrono::steady_clock::now();
    for (int repeat = 0; repeat < kRepeats; ++repeat) answer = guess(sample.code);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    Tally &tally = tallies[sample.language];
    ++tally.samples;
    tally.microseconds += std::chrono::duration<double, std::micro>(elapsed).count() / kRepeats;
    if (sample.label == "c" || sample.label == "cpp") {
      Tally &by_name = sets["README, C and C++ by name"][sample.label];
      ++by_name.samples;
      if (answer == sample.label) ++by_name.correct;
      else ++by_name.wrong[answer.empty() ? "\"\"" : answer];
    }
    if (sample.by_definition) answer = definition_of(application_data(), answer, sample.code);
    if (answer == sample.language) {
      ++tally.correct;
    } else {
      ++tally.wrong[answer.empty() ? "\"\"" : answer];
      if (sample.language == shown_misses) misses.push_back("--- " + sample.path + " -> " + answer + "\n" + sample.code);
    }
  }

  std::printf("first guess (loads the data): %.1f ms\n", load_ms);
  for (const char *set : {"tuning", "held-out", "README", "README, C and C++ by name"}) {
    std::printf("\n%s samples\n", set);
    report(sets[set]);
  }
  for (const auto &miss : misses) std::printf("%s\n", miss.c_str());
  return 0;
}
