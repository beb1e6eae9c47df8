/*
 * Checks the parts of the detector one by one: rewriting Ruby regular expressions for PCRE2,
 * searching with them, splitting code into tokens, combining the answers of strategies, and
 * loading the data file. The combination test uses made-up strategies that record the candidates
 * handed to them, so it needs no language data. The loading test reads the built data file and
 * then shortened copies of it in a temporary folder.
 */
#include "tests/support/temporary_folder.hpp"
#include "tintara/detector/detector.hpp"
#include "tintara/detector/ruby_pattern.hpp"
#include "tintara/detector/tokenizer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace sorvane::tintara::detector;
using Languages = std::vector<std::string>;

// Ruby's \h is a hexadecimal digit, while PCRE2 reads it as a horizontal blank; Ruby's m option
// lets the dot match a newline, which PCRE2 spells s. Inside a character class "(?m)" is plain
// characters, and in "\\h" the backslash itself is escaped, so both stay unchanged.
TEST(DetectorParts, RubySpellingsBecomePcre2Ones) {
  const struct {
    const char *ruby;
    const char *pcre2;
  } cases[] = {
      {R"(\h+)", "[0-9a-fA-F]+"},
      {R"([\h_])", "[0-9a-fA-F_]"},
      {"(?im)^move", "(?is)^move"},
      {"(?m:a.b)", "(?s:a.b)"},
      {"(?i-m:x)", "(?i-s:x)"},
      {"[(?m)]", "[(?m)]"},
      {R"(\\h)", R"(\\h)"},
      {"[[:alpha:]m]", "[[:alpha:]m]"},
  };
  for (const auto &row : cases) EXPECT_EQ(translate_ruby_pattern(row.ruby), row.pcre2) << row.ruby;
}

TEST(DetectorParts, PatternsAnchorAtLinesAndSurviveBadInput) {
  EXPECT_TRUE(RubyPattern("^end$").search("begin\nend\nmore"));
  EXPECT_FALSE(RubyPattern("a.b").search("a\nb"));
  EXPECT_TRUE(RubyPattern("(?m)a.b").search("a\nb"));
  EXPECT_FALSE(RubyPattern("(unclosed").valid());
  EXPECT_FALSE(RubyPattern("(unclosed").search("unclosed"));
  // The two bytes before the blank are not valid UTF-8, yet the x after them must still be found.
  EXPECT_TRUE(RubyPattern("x").search(std::string("\xff\xfe x", 4)));
  // Runaway backtracking stops at the limit and counts as no match.
  EXPECT_FALSE(RubyPattern("^(a+)+$").search(std::string(40, 'a') + "b"));
}

TEST(DetectorParts, TokensCountWordsPunctuationAndMarkers) {
  // Strings and plain numbers leave no token, and a comment leaves only its opening marker. In the
  // last row the literal is split after \x01 because C++ would otherwise read the following b as
  // another hexadecimal digit.
  const struct {
    const char *code;
    Languages tokens;
  } cases[] = {
      {"#!/usr/bin/env python3 -u\nx = 1", {"SHEBANG#!python3", "x", "="}},
      {"#include <stdio.h>\nif (a->b) {}", {"#include", "<", "stdio", ".h", ">", "if", "(", "a", "->", "b", ")", "{}"}},
      {"x = \"a string\" + 'c' // note\n/* block */ y", {"x", "=", "+", "COMMENT//", "COMMENT/*", "y"}},
      {"# comment\nself.value == 42", {"COMMENT#", "self", ".value", "=="}},
      {"-- lua comment\nlocal t", {"COMMENT--", "local", "t"}},
      {"<!-- x -->\n<p>", {"COMMENT<!--", "<", "p", ">"}},
      {"$this->name = $1; @Override", {"$this", "->", "name", "=", "$1", ";", "@Override"}},
      // Control characters are neither space nor punctuation: skipped, not looped on for ever.
      {"a\x01" "b \x7f\x1b+ \x08", {"a", "b", "+"}},
  };
  for (const auto &row : cases) EXPECT_EQ(tokenize(row.code), row.tokens) << row.code;
}

TEST(DetectorParts, FirstSingleAnswerDecidesAndSeveralAddToTheCandidates) {
  // Gets one entry for each strategy that runs, so its size also shows where the detector stopped.
  std::vector<Languages> seen;
  auto fixed = [&seen](Languages answer) {
    return [&seen, answer](const std::string &, std::string_view, const Languages &candidates) {
      seen.push_back(candidates);
      return answer;
    };
  };
  Detector several({{"a", fixed({"X", "Y"})}, {"b", fixed({})}, {"c", fixed({"Z", "W"})}});
  EXPECT_EQ(several.language("-", ""), "Z") << "the last list's first name";
  // The empty answer of b leaves the candidates as they were, so c is handed X and Y again.
  EXPECT_EQ(seen, (std::vector<Languages>{{}, {"X", "Y"}, {"X", "Y"}}));

  seen.clear();
  Detector adding({{"a", fixed({"X", "Y"})}, {"b", fixed({"Z", "W"})}, {"c", fixed({})}});
  adding.language("-", "");
  EXPECT_EQ(seen.back(), (Languages{"X", "Y", "Z", "W"})) << "a later list adds to the earlier one";

  seen.clear();
  Detector decided({{"a", fixed({"X", "Y"})}, {"b", fixed({"Q"})}, {"c", fixed({"never"})}});
  EXPECT_EQ(decided.language("-", ""), "Q");
  // The single name from b ends the search, and c is not called.
  EXPECT_EQ(seen.size(), 2u);

  Detector nothing({{"a", fixed({"X", "Y"})}, {"b", fixed({})}});
  EXPECT_EQ(nothing.language("-", ""), "") << "a last list without names cannot tell";
}

TEST(DetectorParts, DataFileIsReadInPlaceAndACutOneGivesAnEmptyModel) {
  const std::string built = std::string(SORVANE_APP_DIR) + "/lib/tintara/detector.data";
  const Model whole = load_model(built);
  ASSERT_FALSE(whole.engine_names.empty());
  ASSERT_FALSE(whole.samples.empty());
  const auto &python = whole.samples.at("Python");
  // The lookup gives an optional, which has to hold a value before the next line dereferences it.
  ASSERT_TRUE(whole.tokens.find("def").has_value());
  EXPECT_GT(python.count_of(*whole.tokens.find("def")), 0);
  EXPECT_FALSE(whole.tokens.find("no-sample-holds-this-token").has_value());

  std::ifstream in(built, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  sorvane::testing::TemporaryFolder folder;
  const std::string cut_file = folder.path() / "cut.data";
  // From an empty file to one that lacks just its last four bytes: a partly filled model must not
  // come out of any of them.
  for (const std::size_t length : {std::size_t{0}, std::size_t{20}, std::size_t{41}, bytes.size() / 2, bytes.size() - 4}) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded.
    std::ofstream(cut_file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(length));
    const Model cut = load_model(cut_file);
    EXPECT_TRUE(cut.engine_names.empty() && cut.samples.empty()) << length << " bytes";
  }
  EXPECT_TRUE(load_model(folder.path() / "missing.data").samples.empty());
}
