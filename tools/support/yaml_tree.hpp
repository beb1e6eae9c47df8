// A small node tree over libyaml's event parser, enough for the language
// data's files: scalars, sequences and mappings (anchors and tags are not
// used there).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sorvane::tools {

struct YamlEntry;

struct YamlNode {
  enum class Kind { scalar, sequence, mapping } kind = Kind::scalar;
  std::string text;
  std::vector<YamlNode> items;
  // A vector of a type still incomplete here: std::pair would need YamlNode
  // complete, which clang's checks of libstdc++ refuse.
  std::vector<YamlEntry> entries;

  const YamlNode *find(const std::string &key) const;
};

struct YamlEntry {
  std::string first;
  YamlNode second;
};

// Throws std::runtime_error with the reason when the file cannot be read or
// libyaml finds it broken.
YamlNode read_yaml_file(const std::string &path);

}  // namespace sorvane::tools
