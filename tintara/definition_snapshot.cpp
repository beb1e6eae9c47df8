/*
 * Gathers a definition's text with the sibling files it nests, so that one identity covers the
 * whole set and write_snapshot can lay it out in another folder. take_snapshot follows nested
 * names through add_nested, and computes the identity last because it depends on what was
 * gathered. The snapshot only points at the caller's main text, which must outlive it, but holds
 * the nested texts itself.
 */
#include "tintara/definition_snapshot.hpp"

#include "platform/files/regular_file.hpp"
#include "tintara/content_identity.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>

namespace sorvane::tintara {

namespace {

// Nested definitions may nest others in turn; beyond this many the
// definition is left to its formatting calls.
constexpr std::size_t kMostNestedDefinitions = 32;

enum class Sibling { absent, present, unusable };

// A file the engine would find beside the definition: none at all, or one
// that can be read as the engine would.
Sibling read_sibling(const std::string &path, std::optional<DefinitionText> &text) {
  struct stat info {};
  // Only a missing path counts as absent. Another failure, such as EACCES, leaves open whether the
  // file exists, so the sibling is unusable.
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? Sibling::absent : Sibling::unusable;
  if (!read_definition(path, text.emplace())) return Sibling::unusable;
  return Sibling::present;
}

// Adds the nested definitions named, and the ones they name in turn; false
// when one of them cannot be mirrored.
bool add_nested(DefinitionSnapshot &snapshot, const std::string &folder, std::vector<std::string> names) {
  // Seeded with the definition's own file name, so a cycle such as a.lang nesting b, which nests
  // a, ends instead of looping.
  std::set<std::string> seen{snapshot.name};
  while (!names.empty()) {
    const std::string file_name = names.back() + ".lang";
    names.pop_back();
    if (!seen.insert(file_name).second) continue;
    // Absent siblings count too: the 33rd distinct name fails.
    if (snapshot.nested.size() >= kMostNestedDefinitions) return false;
    std::optional<DefinitionText> text;
    const Sibling sibling = read_sibling(folder + "/" + file_name, text);
    if (sibling == Sibling::unusable) return false;
    if (sibling == Sibling::present) {
      const DefinitionVerdict verdict = definition_states({&*text}, 1).front();
      if (verdict.state == DefinitionState::elsewhere) return false;
      names.insert(names.end(), verdict.nested.begin(), verdict.nested.end());
      snapshot.nested.emplace_back(file_name, std::move(text));
    } else {
      // Recorded although there is no text, so that the identity changes once the file appears.
      snapshot.nested.emplace_back(file_name, std::nullopt);
    }
  }
  return true;
}

std::string identity_of(const DefinitionSnapshot &snapshot) {
  if (snapshot.nested.empty()) return snapshot.text->identity;
  std::string all = snapshot.name + '\n' + snapshot.text->identity + '\n';
  for (const auto &[name, text] : snapshot.nested) all += name + '\n' + (text ? text->identity : "absent") + '\n';
  return content_identity(all);
}

}  // namespace

DefinitionSnapshot take_snapshot(const std::string &file, const DefinitionText &text,
                                 const DefinitionVerdict &verdict) {
  DefinitionSnapshot snapshot;
  snapshot.state = verdict.state;
  snapshot.name = std::filesystem::path(file).filename().string();
  snapshot.text = &text;
  if (verdict.state == DefinitionState::nested &&
      !add_nested(snapshot, std::filesystem::path(file).parent_path().string(), verdict.nested)) {
    snapshot.state = DefinitionState::elsewhere;
    // Drops a partly gathered set, so the identity falls back to that of the main text alone.
    snapshot.nested.clear();
  }
  snapshot.identity = identity_of(snapshot);
  return snapshot;
}

std::string definition_identity(const std::string &file) {
  DefinitionText text;
  if (!read_definition(file, text)) return "unreadable:" + file;
  return take_snapshot(file, text, definition_states({&text}, 1).front()).identity;
}

bool write_snapshot(const DefinitionSnapshot &snapshot, const std::string &folder) {
  std::string error;
  if (!platform::write_regular_file(folder + "/" + snapshot.name, *snapshot.text->text, 0600, error)) return false;
  for (const auto &[name, text] : snapshot.nested) {
    // Absent siblings are skipped, so they are missing from the new folder as well. A failure
    // leaves the files already written for the caller to remove.
    if (text && name != snapshot.name && !platform::write_regular_file(folder + "/" + name, *text->text, 0600, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace sorvane::tintara
