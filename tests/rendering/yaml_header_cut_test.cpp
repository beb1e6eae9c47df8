/*
 * Checks where cut_yaml_header splits a text into header and rest, which texts it refuses, and how
 * the file name and two flags decide whether a header is looked for.
 */
#include "rendering/yaml_header_cut.hpp"

#include <gtest/gtest.h>

using sorvane::rendering::yaml::cut_yaml_header;
using sorvane::rendering::yaml::looks_for_yaml_header;

TEST(YamlHeaderCut, CutsBetweenDelimiterLines) {
  struct Case {
    const char *text;
    const char *header;
    const char *rest;
  };
  // The header keeps its last line feed, and neither part contains the delimiter lines around it.
  // The first closing line ends the header, so a later "---" stays in the rest. A "---" directly
  // after the opening line does not close; it becomes part of the header.
  const Case cases[] = {
      {"---\ntitle: A\n---\n# Body\n", "title: A\n", "# Body\n"},
      {"---\ntitle: A\n...\nbody", "title: A\n", "body"},
      {"---\na: 1\nb: 2\n---\n---\nc\n", "a: 1\nb: 2\n", "---\nc\n"},
      {"---\n---\nx: 1\n---\nrest", "---\nx: 1\n", "rest"},
      {"---\n\n---\n", "\n", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    auto cut = cut_yaml_header(c.text);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->header, c.header);
    EXPECT_EQ(cut->rest, c.rest);
  }
}

TEST(YamlHeaderCut, LeavesOtherTextsWhole) {
  const char *texts[] = {
      "---\ntitle: A\n---",          // closing line without a line feed
      "---\r\ntitle: A\r\n---\r\n",  // carriage returns
      "---\n---\n",                  // empty header without a later delimiter
      "--- \ntitle\n---\nrest\n",    // first line is not exactly three hyphens
      "---x\n---\na: 1\n---\n",
      "text\n---\na: 1\n---\n",
      "",
  };
  for (const char *text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(cut_yaml_header(text));
  }
}

// The first flag switches the search off altogether, and the second extends it to other names. The
// "rmd" ending matches in either case and without a dot.
TEST(YamlHeaderCut, FileNameDecides) {
  EXPECT_TRUE(looks_for_yaml_header("report.Rmd", true, false));
  EXPECT_TRUE(looks_for_yaml_header("REPORT.RMD", true, false));
  EXPECT_TRUE(looks_for_yaml_header("notes_rmd", true, false));
  EXPECT_FALSE(looks_for_yaml_header("README.md", true, false));
  EXPECT_TRUE(looks_for_yaml_header("README.md", true, true));
  EXPECT_FALSE(looks_for_yaml_header("report.rmd", false, true));
}
