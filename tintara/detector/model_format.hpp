// The detector's data file, converted at build time. It opens with a header
// of fixed size, and every part after it is read in place from the mapped
// file, so that loading costs no more than the first guess needs:
//
//   header       kModelMagic (16 bytes), then the uint32 counts of ModelHeader
//   records      the small tables as text, one tab-separated record a line
//   token ends   uint32 [tokens + 1]: token i is pool[ends[i], ends[i + 1]),
//                the tokens in ascending byte order
//   token totals uint32 [tokens]: each token's count over all samples
//   languages    SampleLanguage [languages]
//   counts       TokenCount [counts]: each language's run, ascending by token
//   pool         the bytes of the tokens and the language names
//
// Each part starts at a multiple of four bytes. The text records:
//
//   language    <name> <answer>           answer: the engine's name for it
//   alias       <lower-case alias> <name>
//   extension   <.ext> <name>
//   filename    <file name> <name>
//   interpreter <program> <name>
//   heuristic   <.ext> [<.ext> ...]       starts an entry of content rules
//   rule        <name> [<name> ...]       starts a rule of the last entry
//   match       + | - <pattern>           must (+) or must not (-) match
//   samples     <documents> <tokens>      totals of the classifier's samples
//   prior       <name> <weight>           how often code blocks hold it
//   prior       * <weight>                the weight of every other language
//   signature   <name> <weight> <pattern> [<unless>]
//                                         a construct only that language has;
//                                         it does not count where <unless>,
//                                         another language's, matches
//   held back   <name> <other> | *        without a signature of its own the
//                                         language ranks below the other (* every other)
//   extends     <name> <base>             the language is scored by the base's
//                                         samples, and the base's signatures
//                                         count for it too
//
// Fields are escaped so that they hold no tab or line feed.
//
// Why a file, and why two kinds of part. The data is made at build time from
// the language data of a Debian package that only the build needs, and it
// follows that package's version; its token counts run to megabytes. As C++
// arrays they would be a source file of tens of megabytes to compile again at
// every change of the rules, and a library that much larger for every program
// that links it, whether or not it ever guesses a language; in a file beside
// the library they cost nothing until the first guess, which maps the file.
// The token counts are what the classifier searches on every guess, so
// they are laid out for that search and read in place: no table of them is
// built, and a large part of the file is never touched. The small tables are
// different: aliases, extensions, content rules and signatures become maps and
// compiled PCRE2 patterns in any case, once per process at the first guess, so
// a binary layout would save no work there. As text they stay readable in the
// file and the converter stays a plain writer of lines.
//
// The MIME tables of the inline images (extensions/mime_tables.cpp) go the
// other way on purpose: some fifteen hundred fixed rows kept in the source tree
// (extensions/mime_data/), generated into C++ arrays by
// tools/generate_mime_tables.py when someone edits them, and checked in. They
// are small, change only by hand and are needed on every page with an image,
// so they are constants of the program: nothing to find, map or parse at run
// time, and no build step. Data that is large, comes from a package at build
// time and is needed only by some runs goes the way of this file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::tintara::detector {

inline constexpr std::string_view kModelMagic = "sorvane-detector";
inline constexpr std::uint32_t kModelVersion = 4;

struct ModelHeader {
  char magic[16];
  std::uint32_t version;
  std::uint32_t record_bytes;
  std::uint32_t tokens;
  std::uint32_t languages;
  std::uint32_t counts;
  std::uint32_t pool_bytes;
};

struct SampleLanguage {
  std::uint32_t name_begin;
  std::uint32_t name_end;
  std::uint32_t documents;
  std::uint32_t tokens;
  std::uint32_t first_count;
  std::uint32_t end_count;
};

struct TokenCount {
  std::uint32_t token;
  std::uint32_t count;
};

inline constexpr std::size_t aligned_size(std::size_t bytes) { return (bytes + 3) & ~std::size_t{3}; }

// "\\" for a backslash, "\t" and "\n" for tab and line feed.
std::string escape_field(std::string_view text);
std::vector<std::string> split_record(std::string_view line);

}  // namespace sorvane::tintara::detector
