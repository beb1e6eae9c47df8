// Version and contact texts of the engine, and the banner of the linked Lua.
#include "tintara/engine.hpp"
#include "tintara/entries.hpp"
#include "tintara/text.hpp"
#include "tintara/tintara.h"

#include <lua.hpp>

#include <regex>
#include <string>

namespace {

// The first match of the pattern's group 1 in the text, or the empty text.
std::string first_match(const std::string &text, const std::regex &pattern) {
  std::smatch match;
  return std::regex_search(text, match, pattern) ? match[1].str() : std::string();
}

// "highlight version 3.41" in the --version text.
const std::string &engine_version() {
  static const std::string version =
      first_match(sorvane::tintara::engine::version_text(), std::regex(R"(version\s+([0-9][0-9A-Za-z.\-]*))"));
  return version;
}

// The author's address on the first copyright line, written "name at host".
const std::string &engine_email() {
  static const std::string email = [] {
    std::string written =
        first_match(sorvane::tintara::engine::version_text(), std::regex(R"(Copyright[^<\n]*<([^>\n]+)>)"));
    std::string::size_type at = written.find(" at ");
    if (at == std::string::npos) return written;
    return written.substr(0, at) + "@" + written.substr(at + 4);
  }();
  return email;
}

// The engine names its web page in the first line of every style sheet.
const std::string &engine_website() {
  static const std::string website = [] {
    sorvane::tintara::ChildResult result = sorvane::tintara::engine::run({"--print-style", "--stdout"});
    std::string first_line = result.out.substr(0, result.out.find('\n'));
    return first_match(first_line, std::regex(R"((https?://[^\s*]+))"));
  }();
  return website;
}

}  // namespace

char *sorvane::tintara::entries::get_highlight_version() { return sorvane::tintara::copy_to_c(engine_version()); }

char *sorvane::tintara::entries::get_highlight_website() { return sorvane::tintara::copy_to_c(engine_website()); }

char *sorvane::tintara::entries::get_highlight_email() { return sorvane::tintara::copy_to_c(engine_email()); }

const char *sorvane::tintara::entries::get_lua_info() { return LUA_COPYRIGHT; }
