/*
 * Maps the file id of each written page to the argument and source it came from, so that two
 * spellings of one output path meet in the same entry.
 */
#include "sorvane_cli/written_pages.hpp"

namespace sorvane::cli {

std::optional<std::filesystem::path> WrittenPages::earlier_owner(const std::filesystem::path &output,
                                                                 const std::filesystem::path &source) const {
  const auto id = file_id(output);
  if (!id) return std::nullopt;
  const auto found = pages_.find(*id);
  if (found == pages_.end()) return std::nullopt;
  const auto source_id = file_id(source);
  // A source without an id cannot prove itself the same, so it counts as another.
  if (source_id && found->second.source == source_id) return std::nullopt;
  return found->second.argument;
}

void WrittenPages::record(const std::filesystem::path &output, const std::filesystem::path &argument,
                          const std::filesystem::path &source) {
  if (const auto id = file_id(output)) pages_[*id] = {argument, file_id(source)};
}

}  // namespace sorvane::cli
