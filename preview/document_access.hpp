// Whether the previewer can read the document it is asked to show, and why
// not: a user who opens a missing or unreadable file is told so, rather than
// shown an empty page.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvane::preview {

class UnreadableDocument : public std::runtime_error {
 public:
  UnreadableDocument(const std::filesystem::path &file, const std::string &reason);
};

// Throws UnreadableDocument unless `file` is a regular file that can be
// opened for reading.
void ensure_readable(const std::filesystem::path &file);

// The files whose contents make the preview of `url`: the file itself, or
// both names a text bundle's text may have.
std::vector<std::filesystem::path> document_files(const std::filesystem::path &url);

}  // namespace sorvane::preview
