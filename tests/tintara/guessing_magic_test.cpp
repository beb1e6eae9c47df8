/*
 * Checks language and MIME type guessing through libmagic, from text, from files and from bytes in
 * memory. Each result passes through owned, which takes over the returned text and turns null into
 * a visible marker, so that one string comparison covers success and failure. Failures are checked
 * a second way: a MemorySink made before the call collects the log, and magic_lines picks out the
 * libmagic messages, of which there must be exactly one. The last argument of the guessing calls
 * names a database; null stands for the default one.
 */
#include "tintara/guessing.h"

#include "platform/heap_text.hpp"
#include "platform/log/log.hpp"

#include <gtest/gtest.h>
#include <iterator>
#include <fstream>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string kFiles = std::string(SORVANE_TEST_FIXTURES) + "/guessing_files";

// The returned string is built while holder still exists, because locals are destroyed only after
// the return value is made. Null becomes "<NULL>", which keeps it apart from an empty answer.
std::string owned(char *text) {
  const sorvane::platform::HeapText holder(text);
  return text != nullptr ? std::string(text) : std::string("<NULL>");
}

// Keeps the messages that begin with "libmagic: ", so other lines logged under "libtintara" do not
// disturb the counts.
std::vector<std::string> magic_lines(const sorvane::platform::log::MemorySink &sink) {
  std::vector<std::string> lines;
  for (const auto &message : sink.messages("libtintara")) {
    if (message.rfind("libmagic: ", 0) == 0) lines.push_back(message);
  }
  return lines;
}

}  // namespace

TEST(GuessingMagic, DescriptionsOfCommonLanguagesMapToEngineNames) {
  const struct {
    const char *code;
    const char *language;
  } cases[] = {
      {"#include <stdio.h>\nint main(void) { return 0; }\n", "c"},
      {"#include <iostream>\nclass A { public: int x; };\nint main() { std::cout << 1; }\n", "cpp"},
      {"#import <Foundation/Foundation.h>\n@interface A : NSObject\n@end\n", "objc"},
      {"#!/bin/sh\necho hi\n", "sh"},
      {"#!/bin/bash\necho hi\n", "sh"},
      {"#!/usr/bin/env fish\necho hi\n", "fish"},
      {"#!/usr/bin/env python3\nprint(1)\n", "python"},
      {"#!/usr/bin/perl\nprint 1;\n", "perl"},
      {"<?php echo 1; ?>\n", "php"},
      {"public class A {\n  public static void main(String[] a) {}\n}\n", "java"},
      {"\\documentclass{article}\n\\begin{document}\nx\n\\end{document}\n", "tex"},
      // No row knows plain text: the description itself comes back.
      {"Just some words here.\n", "ASCII text"},
  };
  for (const auto &row : cases) {
    EXPECT_EQ(owned(magic_guess_language(row.code, nullptr)), row.language) << row.code;
  }
}

TEST(GuessingMagic, BadDatabaseGivesNullAndOneLogLine) {
  const std::string missing = kFiles + "/no-such-database.mgc";
  {
    // Each block has a sink of its own, so the count of one covers a single call and not the call
    // of the other block as well.
    sorvane::platform::log::MemorySink sink;
    EXPECT_EQ(owned(magic_guess_language("int x;", missing.c_str())), "<NULL>");
    EXPECT_EQ(magic_lines(sink).size(), 1u);
  }
  {
    sorvane::platform::log::MemorySink sink;
    EXPECT_EQ(owned(magic_get_mime_by_file((kFiles + "/dot.png").c_str(), missing.c_str())), "<NULL>");
    EXPECT_EQ(magic_lines(sink).size(), 1u);
  }
}

TEST(GuessingMagic, MimeTypesByContentAreTypeSlashSubtype) {
  const struct {
    const char *file;
    const char *mime;
  } cases[] = {{"dot.png", "image/png"}, {"square.svg", "image/svg+xml"}, {"notes.txt", "text/plain"}};
  // The comparison is exact, so a charset or other parameter after the subtype would fail the row.
  for (const auto &row : cases) {
    const std::string path = kFiles + "/" + row.file;
    EXPECT_EQ(owned(magic_get_mime_by_file(path.c_str(), nullptr)), row.mime) << row.file;
    // The same answer from the bytes, read by the caller; and again, from the
    // database that the first call loaded.
    std::ifstream in(path, std::ios::binary);
    // The braces matter: with parentheses this line could be parsed as the declaration of a
    // function. The byte count is passed along with the data, so zero bytes inside an image do not
    // cut it short.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (int again = 0; again < 2; ++again) {
      EXPECT_EQ(owned(magic_get_mime_by_buffer(bytes.data(), bytes.size(), nullptr)), row.mime) << row.file;
    }
  }
}

TEST(GuessingMagic, MissingFilesFoldersAndDanglingLinksHaveNoMimeType) {
  // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/sorvane-magic-XXXXXX";
  const std::string scratch = ::mkdtemp(pattern);
  std::filesystem::create_symlink(kFiles + "/dot.png", scratch + "/link.png");
  // The target is never created, which leaves the link dangling.
  std::filesystem::create_symlink(scratch + "/gone", scratch + "/dangling");
  EXPECT_EQ(owned(magic_get_mime_by_file((scratch + "/link.png").c_str(), nullptr)), "image/png")
      << "a link is followed to its file";
  // The last entry is the scratch folder itself: a folder gets null and one log line, just like a
  // path that leads nowhere.
  for (const std::string &path : {scratch + "/missing.png", scratch + "/dangling", scratch}) {
    sorvane::platform::log::MemorySink sink;
    EXPECT_EQ(owned(magic_get_mime_by_file(path.c_str(), nullptr)), "<NULL>") << path;
    EXPECT_EQ(magic_lines(sink).size(), 1u) << path;
  }
  // remove_all deletes links without following them, so the fixture behind link.png stays.
  std::filesystem::remove_all(scratch);
}
