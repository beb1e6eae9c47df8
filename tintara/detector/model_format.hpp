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
//   signature   <name> <weight> <pattern> a construct only that language has
//   held back   <name> <other> | *        without a signature of its own the
//                                         language ranks below the other (* every other)
//
// Fields are escaped so that they hold no tab or line feed.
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
