// The pages one run has written, so that a later file of the same run never
// replaces an earlier one's page (two README.md from different folders).
#pragma once

#include "sorvane_cli/file_id.hpp"

#include <filesystem>
#include <map>
#include <optional>

namespace sorvane::cli {

class WrittenPages {
 public:
  // The argument whose page already lies at `output`, when it came from
  // another source file than `source`; a file named twice may write its own
  // page again.
  std::optional<std::filesystem::path> earlier_owner(const std::filesystem::path &output,
                                                     const std::filesystem::path &source) const;
  void record(const std::filesystem::path &output, const std::filesystem::path &argument,
              const std::filesystem::path &source);

 private:
  struct Owner {
    std::filesystem::path argument;
    std::optional<FileId> source;
  };
  std::map<FileId, Owner> pages_;
};

}  // namespace sorvane::cli
