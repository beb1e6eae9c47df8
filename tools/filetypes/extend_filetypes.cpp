// Writes the application's file-type mapping: Debian's mapping unchanged,
// followed by entries for the names documents write on code fences ("rust",
// "golang", "c#", "console" ...), which Debian's mapping does not know.
//
//   extend_filetypes <Debian's filetypes.conf> <languages.json> <popular.yml>
//                    <langDefs folder> <output>
//
// A language of the language data whose extensions one of the engine's
// definitions already covers gets its names (name, aliases and the
// extensions only it has) mapped to that definition. A name that Debian's mapping, the alias table
// or a definition of its own already decides is never claimed.
#include "tintara/language_aliases.hpp"
#include "tintara/lua_owner.hpp"
#include "tools/support/ascii.hpp"
#include "tools/support/definition_names.hpp"
#include "tools/support/tool_files.hpp"
#include "tools/support/tool_main.hpp"
#include "tools/support/yaml_tree.hpp"

#include <lua.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Names that the language data gives no definition here, mapped by hand to
// the definition that reads them best.
const std::pair<const char *, const char *> kOwnNames[] = {
    {"console", "sh"}, {"shell-session", "sh"}, {"terminal", "sh"},
    {"toml", "ini"},   {"jsonc", "json"},       {"tsx", "ts"},
};

using sorvane::tools::ascii_lower;

// Extension -> definition, as Debian's mapping lists them (the first wins).
std::map<std::string, std::string> debian_extensions(const std::string &path) {
  sorvane::tintara::LuaStateOwner lua(luaL_newstate());
  lua_State *L = lua.get();
  if (L == nullptr) throw std::runtime_error("no Lua state");
  if (luaL_loadfilex(L, path.c_str(), "t") != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
    throw std::runtime_error(lua_tostring(L, -1));
  }
  std::map<std::string, std::string> table;
  if (lua_getglobal(L, "FileMapping") != LUA_TTABLE) throw std::runtime_error(path + " has no FileMapping");
  for (lua_Integer entry = 1; lua_rawgeti(L, -1, entry) == LUA_TTABLE; ++entry) {
    lua_getfield(L, -1, "Lang");
    const std::string lang = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    if (lua_getfield(L, -1, "Extensions") == LUA_TTABLE && !lang.empty()) {
      for (lua_Integer index = 1; lua_rawgeti(L, -1, index) == LUA_TSTRING; ++index) {
        table.emplace(lua_tostring(L, -1), lang);
        lua_pop(L, 1);
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 2);
  }
  return table;
}

// What the alias table turns the name into, when it lists the name.
std::optional<std::string> alias_of(const std::string &name) {
  for (const auto &[alias, syntax] : sorvane::tintara::kLanguageAliases) {
    if (name == alias) return std::string(syntax);
  }
  return std::nullopt;
}

std::string extension_name(const json &extension) { return ascii_lower(extension.get<std::string>().substr(1)); }

// The popular languages of the language data: a list of names.
std::set<std::string> popular_languages(const std::string &path) {
  const sorvane::tools::YamlNode list = sorvane::tools::read_yaml_file(path);
  if (list.kind != sorvane::tools::YamlNode::Kind::sequence) throw std::runtime_error(path + " is not a list");
  std::set<std::string> names;
  for (const auto &item : list.items) names.insert(item.text);
  return names;
}

class FenceNames {
 public:
  FenceNames(std::map<std::string, std::string> debian, std::set<std::string> definitions, const json &languages,
             std::set<std::string> popular)
      : debian_(std::move(debian)), definitions_(std::move(definitions)), popular_(std::move(popular)) {
    for (const auto &[name, language] : languages.items()) {
      for (const auto &extension : language.value("extensions", json::array())) {
        owners_[extension_name(extension)].insert(name);
      }
    }
  }

  void add_language(const std::string &name, const json &language) {
    const std::string definition = definition_of(name, language);
    if (definition.empty()) return;
    std::vector<std::string> names{ascii_lower(name)};
    for (const auto &alias : language.value("aliases", json::array())) names.push_back(ascii_lower(alias.get<std::string>()));
    for (auto spelling : std::vector<std::string>(names)) {
      std::replace(spelling.begin(), spelling.end(), ' ', '-');
      names.push_back(spelling);
    }
    for (const auto &extension : language.value("extensions", json::array())) {
      if (owners_.at(extension_name(extension)).size() == 1) names.push_back(extension_name(extension));
    }
    for (const auto &spelling : names) claim(spelling, definition);
  }

  // Only where the language data has no name that reaches a definition.
  void add_own(const std::string &name, const std::string &definition) {
    if (definitions_.count(definition) == 0) throw std::runtime_error("no definition " + definition + " for " + name);
    claim(name, definition);
  }

  // Definition -> the names that now lead to it.
  std::map<std::string, std::set<std::string>> by_definition() const {
    std::map<std::string, std::set<std::string>> grouped;
    for (const auto &[name, definition] : names_) grouped[definition].insert(name);
    return grouped;
  }

 private:
  // The definition a name reaches today: through the alias table, Debian's
  // mapping or a definition of that name; "" when it reaches none.
  std::string reached(const std::string &name) const {
    const std::string aliased = alias_of(name).value_or(name);
    if (const auto found = debian_.find(aliased); found != debian_.end()) return found->second;
    return definitions_.count(aliased) != 0 ? aliased : "";
  }

  bool decided(const std::string &name) const {
    return debian_.count(name) != 0 || definitions_.count(name) != 0 || alias_of(name).has_value();
  }

  // Whether an extension speaks for the language: no other language has it,
  // or the language is the one popular language among those that do (".rs"
  // is Rust's, not RenderScript's; ".pl" is Perl's, not Prolog's).
  bool speaks_for(const std::string &extension, const std::string &name) const {
    const auto &owners = owners_.at(extension);
    if (owners.size() == 1) return true;
    if (popular_.count(name) == 0) return false;
    return std::count_if(owners.begin(), owners.end(), [this](const std::string &owner) { return popular_.count(owner) != 0; }) == 1;
  }

  // The definition that covers the language: the one its primary extension
  // reaches, else a definition named after an extension no other language
  // has (".sml"). Debian's mapping lists many a rare extension under some
  // definition, so it is trusted for primary extensions only.
  std::string definition_of(const std::string &name, const json &language) const {
    const json extensions = language.value("extensions", json::array());
    if (extensions.empty()) return {};
    const std::string primary = extension_name(extensions.front());
    if (speaks_for(primary, name) && !reached(primary).empty()) return reached(primary);
    for (const auto &extension : extensions) {
      const std::string other = extension_name(extension);
      if (owners_.at(other).size() == 1 && definitions_.count(other) != 0) return other;
    }
    return {};
  }

  void claim(const std::string &name, const std::string &definition) {
    if (name.empty() || decided(name)) return;
    names_.emplace(name, definition);
  }

  std::map<std::string, std::string> debian_;
  std::set<std::string> definitions_;
  std::set<std::string> popular_;
  // Extension -> the languages that list it.
  std::map<std::string, std::set<std::string>> owners_;
  std::map<std::string, std::string> names_;
};

std::string lua_string(const std::string &text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

void write_additions(std::ostream &out, const std::map<std::string, std::set<std::string>> &grouped) {
  out << "\n-- Names that documents write on code fences, added when the application\n"
         "-- was built; every name above keeps its entry.\n";
  for (const auto &[definition, names] : grouped) {
    out << "FileMapping[#FileMapping + 1] = { Lang=" << lua_string(definition) << ", Extensions={";
    bool first = true;
    for (const auto &name : names) {
      out << (first ? "" : ", ") << lua_string(name);
      first = false;
    }
    out << "} }\n";
  }
}

}  // namespace

int main(int argc, char **argv) {
  return sorvane::tools::run_tool(
      argc, argv, 5, "filetypes.conf languages.json popular.yml langDefs-folder output",
      [](const std::vector<const char *> &arguments) {
        const std::string debian_text = sorvane::tools::read_input_file(arguments[0]);
        const json languages = json::parse(sorvane::tools::read_input_file(arguments[1]));
        FenceNames names(debian_extensions(arguments[0]), sorvane::tools::definition_names(arguments[3]), languages,
                         popular_languages(arguments[2]));
        for (const auto &[name, language] : languages.items()) names.add_language(name, language);
        for (const auto &[name, definition] : kOwnNames) names.add_own(name, definition);

        std::ostringstream mapping;
        mapping << debian_text;
        write_additions(mapping, names.by_definition());
        sorvane::tools::write_output_file(arguments[4], mapping.str());
      });
}
