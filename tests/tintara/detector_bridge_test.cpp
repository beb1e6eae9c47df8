/*
 * Sends code through detector_guess_language and guessWithDetector and checks the short engine
 * names that come back, or the empty name for prose. The suite first selects the build tree's data
 * file, and its tests then share one detector and one model. The first test expects the detector
 * as it is before initDetectorEngine, so it has to run before anything else in the process has set
 * the engine up. Content rules are also checked directly through GetLanguagesByContent2, which
 * answers with names such as "C++" where a guess says "cpp".
 */
#include "tintara/detector/bridge.hpp"
#include "tintara/detector/detector.hpp"
#include "tintara/guessing.h"

#include "platform/heap_text.hpp"

#include "detector_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

using sorvane::tintara::detector::GetLanguagesByContent2;

namespace {

class DetectorBridge : public ::testing::Test {
 protected:
  // Runs once for the whole suite, before its first test, so the data file is chosen before any
  // test here touches the shared detector or model.
  static void SetUpTestSuite() { sorvane::tintara::testing::use_build_tree_data(); }
};

std::string guess(const char *code) {
  const sorvane::platform::HeapText answer(detector_guess_language(code));
  EXPECT_NE(answer, nullptr);
  return answer ? std::string(answer.get()) : std::string("<NULL>");
}

const char *kCppCode = "#include <vector>\nnamespace demo {\ntemplate <typename T> class Box { T value; };\n}\n";

}  // namespace

TEST_F(DetectorBridge, SetUpAddsTheContentStrategyOnceBeforeTheClassifier) {
  // Has to be a reference: a copy would still hold eight entries after the engine is set up.
  auto &strategies = sorvane::tintara::detector::shared_detector().strategies();
  ASSERT_EQ(strategies.size(), 8u);
  EXPECT_EQ(strategies.back().name, "classifier");
  // Two calls and a guess must add one entry in total. The list grows from eight to nine, and the
  // classifier moves from index 7 to index 8.
  initDetectorEngine();
  initDetectorEngine();
  (void)guess("x");
  ASSERT_EQ(strategies.size(), 9u);
  EXPECT_EQ(strategies[6].name, "content rules");
  EXPECT_EQ(strategies[7].name, "content rules of every extension");
  EXPECT_EQ(strategies[8].name, "classifier");
}

// The code is the same for each name, so only the name decides. "dir.d/file" counts as having no
// extension, because its dot belongs to the folder. The empty name has none either, yet it gets no
// answer.
TEST_F(DetectorBridge, EveryRuleIsTriedOnlyForNamesWithoutExtension) {
  for (const char *name : {"-", "notes", "dir.d/file"}) {
    EXPECT_FALSE(GetLanguagesByContent2(name, kCppCode, {}).empty()) << name;
  }
  for (const char *name : {"a.h", "x.PY", ""}) {
    EXPECT_TRUE(GetLanguagesByContent2(name, kCppCode, {}).empty()) << name;
  }
}

TEST_F(DetectorBridge, LanguagesOfSeveralEntriesStayInTheListTwice) {
  const auto languages = GetLanguagesByContent2("-", kCppCode, {"ignored"});
  // A lower bound, since further entries may name the language as well. The repeats have to
  // survive, so the list must not be reduced to distinct names.
  EXPECT_GE(std::count(languages.begin(), languages.end(), "C++"), 2) << "the .h and the .cpp rules both name it";
  // The language passed in does not turn up in the answer, which comes from the rules alone.
  EXPECT_EQ(std::count(languages.begin(), languages.end(), "ignored"), 0);
}

TEST_F(DetectorBridge, PatternsOfTheLanguageDataAllCompile) {
  const auto &model = sorvane::tintara::detector::shared_model();
  // Makes the zero below meaningful: a model without rules would have no uncompiled patterns
  // either.
  EXPECT_GT(model.content_rules.size(), 90u);
  EXPECT_EQ(model.uncompiled_patterns, 0);
}

TEST_F(DetectorBridge, GuessesCommonLanguagesAsEngineNames) {
  // Each row pairs a snippet with the engine's name for its language, such as "sh" for a bash
  // script or "m" for Objective-C. The first rows carry an explicit mark, such as an interpreter
  // line or an editor's mode line; most later ones have to be told by their content.
  const struct {
    const char *code;
    const char *language;
  } cases[] = {
      {"#!/usr/bin/env python3\nimport sys\nprint(sys.argv)\n", "python"},
      {"#!/bin/bash\nfor f in *.txt; do echo \"$f\"; done\n", "sh"},
      {"# vim: set ft=ruby :\nputs 1\n", "ruby"},
      {"<?xml version=\"1.0\"?>\n<list><item/></list>\n", "xml"},
      {kCppCode, "cpp"},
      {"#import <Foundation/Foundation.h>\n@interface Box : NSObject\n@property int size;\n@end\n", "m"},
      {"class Greeter\n  def greet(name)\n    puts \"Hello #{name}\"\n  end\nend\n", "ruby"},
      {"public class Hello {\n    public static void main(String[] args) {\n        System.out.println(\"Hi\");\n    }\n}\n",
       "java"},
      {"const fs = require('fs');\nfunction twice(a) { return a * 2; }\nconsole.log(twice(2));\n", "js"},
      // Languages whose samples are few, or whose text has none of the
      // marks of code the prose test looks for.
      {"package main\n\nimport \"fmt\"\n\nfunc main() {\n\tfmt.Println(\"hi\")\n}\n", "go"},
      {"<?php\n$name = $_GET['name'];\necho \"Hello \" . $name;\n", "php"},
      {"database:\n  host: localhost\n  port: 5432\nlogging:\n  level: debug\n", "yaml"},
      {"Default = { Colour=\"#000000\" }\nNumber  = { Colour=\"#800080\", Bold=true }\n", "lua"},
      // Blocks of READMEs: terminal sessions and commands, a settings file
      // with a comment against an object literal, a manifest's table.
      {"$ npm install --save left-pad\n", "sh"},
      {"npm install --save-dev typescript\n", "sh"},
      {"// settings\n{\n  \"editor.tabSize\": 2\n}\n", "json"},
      {"socket.bind({\n  address: 'localhost',\n  port: 8000,\n});\n", "js"},
      {"[dependencies]\nserde = \"1.0\"\n", "toml"},
      {"interface User {\n  name: string;\n}\n", "ts"},
      // README snippets of the kinds that read like their neighbours: style
      // sheets like objects and settings, diffs like lists, build files like
      // calls, C++ like C, TypeScript like JavaScript (and PHP's typed
      // functions like TypeScript's).
      {".title { color: red; }\n", "css"},
      {"nav ul > li:hover {\n  background-color: #f5f5f5;\n  padding: 0 8px;\n}\n", "css"},
      {"@import url(\"theme.css\");\n", "css"},
      {"diff --git a/lib/app.js b/lib/app.js\n--- a/lib/app.js\n+++ b/lib/app.js\n@@ -1,3 +1,3 @@\n-var x = 1;\n+let x = 1;\n",
       "diff"},
      {"- \"version\": \"1.0.0\",\n+ \"version\": \"2.0.0\",\n", "diff"},
      {"cmake_minimum_required(VERSION 3.20)\nproject(app CXX)\nadd_executable(app main.cpp)\n", "cmake"},
      {"find_package(ZLIB REQUIRED)\ntarget_link_libraries(app PRIVATE ZLIB::ZLIB)\n", "cmake"},
      {"#include <iostream>\n\nint main() {\n  std::cout << \"hi\" << std::endl;\n}\n", "cpp"},
      {"class Square : public Shape {\n public:\n  double area() const override;\n};\n", "cpp"},
      {"fmt::print(\"{}\\n\", answer);\n", "cpp"},
      {"#include <stdio.h>\n\nint main(void) {\n  printf(\"hi\\n\");\n  return 0;\n}\n", "c"},
      {"function area(width: number, height: number): number {\n  return width * height;\n}\n", "ts"},
      {"const options: Options = { retries: 3 };\n", "ts"},
      {"const list = useState<string[]>([]);\n", "ts"},
      {"const total = items.reduce((sum, item) => sum + item.price, 0);\nconsole.log(total);\n", "js"},
      {"<?php\npublic function name(): string\n{\n    return $this->name;\n}\n", "php"},
      // An interpreter shared by two languages: both stay candidates when
      // later strategies propose others.
      {"#!/usr/bin/env ocaml\nlet x = 1\n", "ocaml"},
  };
  // Compares text and not addresses, because guess returns a std::string. EXPECT_EQ lets the loop
  // go on, so one run lists every row that fails, together with its snippet.
  for (const auto &row : cases) EXPECT_EQ(guess(row.code), row.language) << row.code;
}

TEST_F(DetectorBridge, ProseAndEmptyTextGiveTheEmptyName) {
  // Some of these sentences brush against code: "Select one from the list" uses words of SQL, and
  // "Note: read this first." has the shape of a YAML key and value. An empty name differs from
  // null, which guess would report as a failure.
  for (const char *text : {"", " \n\t\n", "Hello world\n", "The quick brown fox jumps over the lazy dog. It was a sunny day.\n",
                           "Dear team,\n\nthank you for the meeting (and the coffee). Notes follow tomorrow.\n",
                           "None of the above. Select one from the list.\n", "Note: read this first.\n"}) {
    EXPECT_EQ(guess(text), "") << text;
  }
}

TEST_F(DetectorBridge, ViewIsReadInPlaceWithoutItsTerminator) {
  // guessWithDetector is called directly here, so the engine is set up by hand first.
  initDetectorEngine();
  const std::string code = "#!/usr/bin/env python3\nprint(1)\nGARBAGE";
  // GARBAGE has seven letters. The string has 39 bytes, so the view covers 32 and ends just behind
  // the last newline. The byte after it is a G and not a zero, so only the length tells where the
  // code ends.
  const TintaraByteView view{code.data(), static_cast<int64_t>(code.size() - 7), static_cast<int64_t>(code.size() - 7)};
  const sorvane::platform::HeapText answer(guessWithDetector(view));
  EXPECT_STREQ(answer.get(), "python");
}

// Patterns that scan to the end of a word or a line from every position took
// minutes on one long word; the detector examines a block's first lines only.
TEST_F(DetectorBridge, LongBlocksAreGuessedInBoundedTime) {
  // The texts are one endless word, a run of opening brackets, nothing but empty lines, and stars
  // followed by letters. All but the third are a single line of 200,000 characters, so limiting
  // the number of lines alone would not shorten them.
  for (const std::string &code : {std::string(200000, 'a'), std::string(200000, '['), std::string(200000, '\n'),
                                  std::string(100000, '*') + std::string(100000, 'x')}) {
    const auto start = std::chrono::steady_clock::now();
    (void)guess(code.c_str());
    // The message shows eight characters only, to keep 200,000 out of the test log.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << code.substr(0, 8);
  }
}
