/*
 * Builds the help as a fixed list of prints, with the program name put into the heading and the
 * usage line.
 */
#include "sorvane_cli/help.hpp"

namespace sorvane::cli {

// An entry that opens with a line feed leaves a blank line above its heading, since the print
// before it has already ended its own line. The -o entry holds two lines in one print, the second
// indented by hand. Nothing here is derived from the parser, so a change to the accepted options
// must be repeated in this list.
std::vector<std::string> help_lines(const std::string &program_name) {
  return {
      program_name,
      "Usage: " + program_name + " [-o <file|dir>] [-v] <file> [..]",
      "\nArguments:",
      " -h\tShow this help and exit.",
      " -o\t<file|dir> Destination output. If you pass a directory, a new file is created with the name of the "
      "processed source with html extension. \n   \tThe destination file is always overwritten. If this argument "
      "is not provided, the output will be printed to the stdout.",
      " -v\tVerbose mode. Valid only with the -o option.",
      "\nOptions:",
      " --footnotes on|off",
      " --hard-break on|off",
      " --no-soft-break on|off",
      " --raw-html on|off",
      " --smart-quotes on|off",
      " --validate-utf8 on|off",
      " --code on|off",
      " --debug on|off",
      "\nExtensions:",
      " --autolink on|off",
      " --emoji image|font|off",
      " --github-mentions on|off",
      " --heads-anchor on|off",
      " --inline-images on|off",
      " --table on|off",
      " --tag-filter on|off",
      " --tasklist on|off",
      " --strikethrough single|double|off",
      " --syntax-highlight on|off",
      " --yaml rmd|all|off",
      "\nUnspecified rendering options will use the settings defined in the main application.",
      "\nTo handle multiple files at time you need to pass the -o argument with a destination folder.",
  };
}

}  // namespace sorvane::cli
