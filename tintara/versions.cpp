// Version and contact texts of the engine, and the banner of the linked Lua.
#include "tintara/engine.hpp"
#include "tintara/entries.hpp"
#include "tintara/pattern.hpp"
#include "tintara/text.hpp"
#include "tintara/tintara.h"

#include <lua.hpp>

#include <string>

namespace {

using sorvane::tintara::Pattern;

// "highlight version 3.41" in the --version text.
const std::string &engine_version() {
  static const std::string version =
      Pattern(R"(version\s+([0-9][0-9A-Za-z.\-]*))").first_group(sorvane::tintara::engine::version_text());
  return version;
}

// The author's address on the first copyright line, written "name at host".
const std::string &engine_email() {
  static const std::string email = [] {
    std::string written =
        Pattern(R"(Copyright[^<\n]*<([^>\n]+)>)").first_group(sorvane::tintara::engine::version_text());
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
    return Pattern(R"((https?://[^\s*]+))").first_group(first_line);
  }();
  return website;
}

}  // namespace

char *sorvane::tintara::entries::get_highlight_version() { return sorvane::tintara::copy_to_c(engine_version()); }

char *sorvane::tintara::entries::get_highlight_website() { return sorvane::tintara::copy_to_c(engine_website()); }

char *sorvane::tintara::entries::get_highlight_email() { return sorvane::tintara::copy_to_c(engine_email()); }

const char *sorvane::tintara::entries::get_lua_info() { return LUA_COPYRIGHT; }
