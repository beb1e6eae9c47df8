/*
 * Walks the documentation folder once, sorts READMEs and other files separately because the walk
 * has no fixed order, then joins the groups and cuts the list, so READMEs get the places first.
 */
#include "tests/support/machine_documents.hpp"

#include <algorithm>
#include <string>

namespace sorvane::testing {

namespace fs = std::filesystem;

namespace {

bool is_markdown(const fs::path &path) {
  const std::string extension = path.extension().string();
  return extension == ".md" || extension == ".markdown";
}

}  // namespace

std::vector<fs::path> machine_documents(std::size_t most, std::uintmax_t largest) {
  std::vector<fs::path> readmes, others;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator("/usr/share/doc", fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path &path = it->path();
    // A size that cannot be read comes back as the largest number and is skipped too. The next
    // increment sets `error` anew, so one bad file does not end the walk.
    if (!is_markdown(path) || !it->is_regular_file(error) || it->file_size(error) > largest) continue;
    (path.filename().string().starts_with("README") ? readmes : others).push_back(path);
  }
  std::sort(readmes.begin(), readmes.end());
  std::sort(others.begin(), others.end());
  readmes.insert(readmes.end(), others.begin(), others.end());
  if (readmes.size() > most) readmes.resize(most);
  return readmes;
}

}  // namespace sorvane::testing
