/*
 * Reads the command line into the shared RunState, rendering options going to its settings and
 * paths and flags to its own fields. ArgumentParser::parse walks the arguments with i_ and sorts
 * each into a long option, a cluster of one-letter options or an input file. A handler that takes
 * a value reads the word after i_ and advances i_ onto it; parse then steps past it. Arguments
 * take effect from left to right, so a repeated option overrides the earlier one. Help and errors
 * end the walk by throwing ProgramExit, with the earlier arguments already applied.
 */
#include "sorvane_cli/arguments.hpp"

#include "rendering/settings.hpp"
#include "sorvane_cli/console.hpp"
#include "sorvane_cli/graphemes.hpp"
#include "sorvane_cli/help.hpp"

#include <utility>

namespace sorvane::cli {

namespace {

// Options whose value is on|off, and options that take any text. Names are
// compared exactly, so the order of the rows does not change the result.
struct OnOffOption {
  const char *name;
  // A plain function pointer is enough because the lambdas in the table capture nothing, which
  // also lets the table be constexpr.
  void (*set)(rendering::Settings &, bool);
};

// The setter receives the text as typed and has no way to refuse it, so an unknown word is not an
// error.
struct ModeOption {
  const char *name;
  void (*set)(rendering::Settings &, const std::string &);
};

constexpr OnOffOption kOnOffOptions[] = {
    {"--smart-quotes", [](rendering::Settings &s, bool v) { s.smartQuotesOption = v; }},
    {"--footnotes", [](rendering::Settings &s, bool v) { s.footnotesOption = v; }},
    {"--table", [](rendering::Settings &s, bool v) { s.tableExtension = v; }},
    {"--syntax-highlight", [](rendering::Settings &s, bool v) { s.syntaxHighlightExtension = v; }},
    {"--hard-break", [](rendering::Settings &s, bool v) { s.hardBreakOption = v; }},
    {"--no-soft-break", [](rendering::Settings &s, bool v) { s.noSoftBreakOption = v; }},
    {"--validate-utf8", [](rendering::Settings &s, bool v) { s.validateUTFOption = v; }},
    {"--raw-html", [](rendering::Settings &s, bool v) { s.unsafeHTMLOption = v; }},
    {"--autolink", [](rendering::Settings &s, bool v) { s.autoLinkExtension = v; }},
    {"--github-mentions", [](rendering::Settings &s, bool v) { s.mentionExtension = v; }},
    {"--heads-anchor", [](rendering::Settings &s, bool v) { s.headsExtension = v; }},
    {"--inline-images", [](rendering::Settings &s, bool v) { s.inlineImageExtension = v; }},
    {"--tag-filter", [](rendering::Settings &s, bool v) { s.tagFilterExtension = v; }},
    {"--tasklist", [](rendering::Settings &s, bool v) { s.taskListExtension = v; }},
    {"--debug", [](rendering::Settings &s, bool v) { s.debug = v; }},
    {"--code", [](rendering::Settings &s, bool v) { s.renderAsCode = v; }},
};

// Any value but "off" turns the extension on; one exact word turns its second option on.
constexpr ModeOption kModeOptions[] = {
    {"--emoji",
     [](rendering::Settings &s, const std::string &v) {
       // Both members are written each time, so a later "--emoji on" also clears an earlier
       // "image". The word "image" gives true and true, "off" false and false, and any other word
       // true and false.
       s.emojiExtension = v != "off";
       s.emojiImageOption = v == "image";
     }},
    {"--strikethrough",
     [](rendering::Settings &s, const std::string &v) {
       s.strikethroughExtension = v != "off";
       // "--strikethrough single" turns the extension on and leaves this option off, as any word
       // but "double" does.
       s.strikethroughDoubleTildeOption = v == "double";
     }},
    {"--yaml",
     [](rendering::Settings &s, const std::string &v) {
       s.yamlExtension = v != "off";
       // "all" sets both members, which matters because looks_for_yaml_header ignores the second
       // flag when the first is off.
       s.yamlExtensionAll = v == "all";
     }},
};

}  // namespace

ArgumentParser::ArgumentParser(RunState &state, std::vector<std::string> arguments)
    : state_(state), arguments_(std::move(arguments)) {}

void ArgumentParser::usage(int exitCode) const {
  for (const auto &line : help_lines(state_.program_name)) print_out(line);
  // A negative code prints the help and returns to the caller; zero and above end the run.
  if (exitCode >= 0) throw ProgramExit{exitCode};
}

// Callers rely on this not returning: parseArgOnOff has no result to give after it, and
// require_value would read past the end of the arguments.
void ArgumentParser::fail(const std::string &message) const {
  print_err(message);
  usage(1);
  throw ProgramExit{1};  // not reached: usage(1) ends the run
}

// Takes the position of the option, not of its value, and leaves i_ alone; the caller advances it.
// The comparison is exact, so "ON" is refused.
bool ArgumentParser::parseArgOnOff(std::size_t index) const {
  const std::string &option = arguments_[index];
  if (index + 1 >= arguments_.size()) fail(state_.program_name + ": " + option + " require an on|off argument.\n");
  const std::string &value = arguments_[index + 1];
  if (value == "on" || value == "1") return true;
  if (value == "off" || value == "0") return false;
  fail(state_.program_name + ": illegal argument '" + value + "' for " + option + " option.\n");
}

// Any following word is accepted, even one with a leading dash: "--app --debug" takes "--debug" as
// the path. The result refers into arguments_, which must not change while it is in use.
const std::string &ArgumentParser::require_value(std::size_t index) const {
  if (index + 1 >= arguments_.size()) fail(state_.program_name + ": " + arguments_[index] + " require a value.\n");
  return arguments_[index + 1];
}

void ArgumentParser::parse() {
  while (i_ < arguments_.size()) {
    const std::string &argument = arguments_[i_];
    // The double dash has to be tested first, since such an argument also starts with a single
    // one.
    if (argument.starts_with("--")) {
      if (!parse_long_option(argument)) fail(state_.program_name + ": illegal option -" + argument + "\n");
    } else if (argument.starts_with("-")) {
      parse_cluster(argument);
    } else {
      state_.files.push_back(file_url(argument));
    }
    // Steps over the argument itself, or over its value if a handler has moved i_ there.
    ++i_;
  }
}

// Returns false for an unknown name, leaving the error to parse. On true, i_ stands on the last
// word the option used.
bool ArgumentParser::parse_long_option(const std::string &argument) {
  if (argument == "--help") usage(0);
  if (argument == "--app") {
    // The value is fetched before i_ moves, because require_value looks one past the position it
    // is given and names the option there in its error.
    state_.appUrl = file_url(require_value(i_));
    ++i_;
    return true;
  }
  for (const auto &option : kOnOffOptions) {
    if (argument != option.name) continue;
    option.set(*state_.settings, parseArgOnOff(i_));
    ++i_;
    return true;
  }
  for (const auto &option : kModeOptions) {
    if (argument != option.name) continue;
    option.set(*state_.settings, require_value(i_));
    ++i_;
    return true;
  }
  return false;
}

// Letters act from left to right: "-vo out" sets verbose and then takes "out" as the destination,
// while "-ov out" fails because o must come last.
void ArgumentParser::parse_cluster(const std::string &argument) {
  // Splitting by grapheme rather than by byte lets the error below quote a whole character,
  // accents included.
  const std::vector<std::string> letters = grapheme_clusters(std::string_view(argument).substr(1));
  for (std::size_t p = 0; p < letters.size(); ++p) {
    const std::string &letter = letters[p];
    if (letter == "h") {
      usage(0);
    } else if (letter == "o") {
      const bool last = p + 1 == letters.size();
      // Unlike require_value, this refuses a word with a leading dash, so "-o -v" is an error; a
      // file of that name can be given as "./-v".
      const bool has_value = i_ + 1 < arguments_.size() && !arguments_[i_ + 1].starts_with("-");
      if (!last || !has_value) fail(state_.program_name + ": option -o require a destination path\n");
      state_.dest = file_url(arguments_[i_ + 1]);
      // Decided from the text as typed: "out/" names a folder, "out" does not.
      state_.dest_names_folder = arguments_[i_ + 1].ends_with('/');
      // The letter o was the last one, so the loop ends here and parse moves on past the path.
      ++i_;
    } else if (letter == "v") {
      state_.verbose = true;
    } else {
      fail(state_.program_name + ": illegal option -" + letter + "\n");
    }
  }
}

}  // namespace sorvane::cli
