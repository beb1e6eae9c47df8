// The detector's data file: the language data, content rules and token counts
// converted at build time into tab-separated records, one a line:
//
//   sorvane-detector <version>
//   language    <name> <answer>           answer: the engine's name for it
//   alias       <lower-case alias> <name>
//   extension   <.ext> <name>
//   filename    <file name> <name>
//   interpreter <program> <name>
//   heuristic   <.ext> [<.ext> ...]       starts an entry of content rules
//   rule        <name> [<name> ...]       starts a rule of the last entry
//   match       + | - <pattern>           must (+) or must not (-) match
//   samples     <documents> <tokens>      totals of the classifier's samples
//   tokens      <name> <documents> <tokens> [<token> <count> ...]
//   prior       <name> <weight>           how often code blocks hold it
//   prior       * <weight>                the weight of every other language
//   signature   <name> <weight> <pattern> a construct only that language has
//
// Fields are escaped so that they hold no tab or line feed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tintara::detector {

inline constexpr std::string_view kModelMagic = "sorvane-detector";
inline constexpr int kModelVersion = 3;

// "\\" for a backslash, "\t" and "\n" for tab and line feed.
std::string escape_field(std::string_view text);
std::vector<std::string> split_record(std::string_view line);

}  // namespace tintara::detector
