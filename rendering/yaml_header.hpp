// The plain values that the YAML header of an R Markdown document converts
// to, and the fenced "yaml" block it falls back to; Settings turns a header
// into a table of them (renderYamlHeader, parseYaml, renderYaml).
#pragma once

#include <yaml.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sorvane::rendering::yaml {

struct Pair;

// A node of the header with every scalar kept as written: 42, yes and ~ stay
// texts. Mappings keep document order and duplicate keys.
struct Value {
  using Text = std::string;
  using List = std::vector<Value>;
  using Pairs = std::vector<Pair>;
  std::variant<Text, List, Pairs> shape;
};

struct Pair {
  std::string key;
  Value value;
};

// Aliases let a small header stand for a huge or cyclic tree; past either
// bound the conversion fails and the header is shown as a code block.
inline constexpr int kMaxDepth = 64;
inline constexpr int kMaxNodes = 10000;
// Ten thousand aliases of one long scalar would still make a huge table.
inline constexpr std::size_t kMaxTextBytes = 16u * 1024u * 1024u;

// The header inside a "yaml" fence that no line of the header can close.
std::string fenced_yaml_block(std::string_view header);

}  // namespace sorvane::rendering::yaml
