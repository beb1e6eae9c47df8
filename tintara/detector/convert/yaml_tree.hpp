// A small node tree over libyaml's event parser, enough for the content rules
// file: scalars, sequences and mappings (anchors and tags are not used there).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tintara::detector::convert {

struct YamlNode {
  enum class Kind { scalar, sequence, mapping } kind = Kind::scalar;
  std::string text;
  std::vector<YamlNode> items;
  std::vector<std::pair<std::string, YamlNode>> entries;

  const YamlNode *find(const std::string &key) const;
};

// Throws std::runtime_error with libyaml's reason on a broken file.
YamlNode read_yaml_file(const std::string &path);

}  // namespace tintara::detector::convert
