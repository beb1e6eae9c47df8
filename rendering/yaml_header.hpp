// The YAML header of an R Markdown document as an HTML table of its keys and
// values, or, when it does not read as a mapping, as a fenced "yaml" block
// that goes back in front of the Markdown.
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

// Converts the node and everything below it; none past any bound. Pairs
// whose key is not a scalar are left out.
std::optional<Value> parse_yaml(yaml_document_t &document, const yaml_node_t &node);

// The table of a mapping; the empty text for an empty one. Every key and
// value is HTML-escaped.
std::string render_yaml(const Value::Pairs &pairs);

// The header as a table (is_html true) or as the fenced block (is_html false).
std::string render_yaml_header(std::string_view header, bool &is_html, bool table_extension);

// The header inside a "yaml" fence that no line of the header can close.
std::string fenced_yaml_block(std::string_view header);

}  // namespace sorvane::rendering::yaml
