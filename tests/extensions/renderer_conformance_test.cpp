// Runs every enabled example of cmark-gfm's own conformance suite through the
// system's renderer. The examples carry the library's expected HTML, which this
// renderer must reproduce exactly.
#include "tests/extensions/renderer_support.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char *kExamplesFile = "/usr/share/doc/cmark-gfm/spec.txt.gz";
const std::string kFence(32, '`');

struct Example {
  int number = 0;
  int line = 0;
  std::string extension;  // empty, or the one extension the example needs
  bool disabled = false;
  std::string markdown;
  std::string html;
};

// Returns an empty string when the pipe cannot be opened or yields no output, which the test then
// reports through its check on the number of examples.
std::string read_compressed(const char *path) {
  // A fixed path and a fixed command: no outside input reaches the shell.
  std::string command = std::string("gzip -dc ") + path;
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  if (!pipe) {
    return text;
  }
  char chunk[8192];
  std::size_t read;
  while ((read = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0) {
    text.append(chunk, read);
  }
  return text;
}

// The file shows tabs as arrows (U+2192).
std::string with_tabs(std::string text) {
  const std::string arrow = "\xE2\x86\x92";
  // The arrow's three bytes shrink to a single tab, so the search goes on one position further,
  // just after it.
  for (auto at = text.find(arrow); at != std::string::npos; at = text.find(arrow, at + 1)) {
    text.replace(at, arrow.size(), "\t");
  }
  return text;
}

// Walks the text line by line through three states. A fence line with " example" opens the
// Markdown part, a line holding only "." switches to the HTML part, and a bare fence closes the
// example. Other lines are added to the current part, or ignored outside an example.
std::vector<Example> parse_examples(const std::string &text) {
  std::vector<Example> examples;
  std::istringstream lines(text);
  std::string line;
  enum { outside, markdown, html } state = outside;
  int line_number = 0;
  while (std::getline(lines, line)) {
    ++line_number;
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    if (state == outside && line.rfind(kFence + " example", 0) == 0) {
      Example example;
      // Disabled examples are numbered too, so the numbers follow the positions in the file.
      example.number = static_cast<int>(examples.size()) + 1;
      example.line = line_number;
      // The 8 is the length of " example", so for a line ending in " example table" the only word
      // left is "table".
      std::istringstream words(line.substr(kFence.size() + 8));
      for (std::string word; words >> word;) {
        if (word == "disabled") {
          example.disabled = true;
        } else {
          example.extension = word;
        }
      }
      examples.push_back(example);
      state = markdown;
    } else if (state == markdown && line == ".") {
      state = html;
    } else if (state == html && line == kFence) {
      state = outside;
    } else if (state != outside) {
      (state == markdown ? examples.back().markdown : examples.back().html) += with_tabs(line) + "\n";
    }
  }
  return examples;
}

TEST(RendererConformance, EveryEnabledExampleMatches) {
  const std::vector<Example> examples = parse_examples(read_compressed(kExamplesFile));
  // Stops an unreadable or empty file from passing as a run with nothing to compare.
  ASSERT_GT(examples.size(), 600u) << "cannot read " << kExamplesFile;

  int checked = 0;
  for (const Example &example : examples) {
    if (example.disabled) {
      continue;
    }
    // Without this option the renderer would drop the raw HTML that examples expect to see in the
    // output.
    const int options = CMARK_OPT_UNSAFE;
    auto parser = example.extension.empty() ? sorvane::testing::make_parser(options, {})
                                            : sorvane::testing::make_parser(options, {example.extension.c_str()});
    auto document = sorvane::testing::parse(parser.get(), example.markdown);
    EXPECT_EQ(sorvane::testing::render(parser.get(), document.get(), options), example.html)
        << "example " << example.number << " (line " << example.line << "):\n"
        << example.markdown;
    ++checked;
  }
  // The exact count reveals examples that were lost in parsing or newly disabled, which the
  // comparisons alone would not show.
  EXPECT_EQ(checked, 671);
}

}  // namespace
