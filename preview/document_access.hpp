// Whether the previewer can read the document it is asked to show, and why
// not: a user who opens a missing or unreadable file is told so, rather than
// shown an empty page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvane::preview {

class UnreadableDocument : public std::runtime_error {
 public:
  UnreadableDocument(const std::filesystem::path &file, const std::string &reason);
};

// The largest document the previewer renders. Showing a page takes about 140
// bytes of memory per byte of Markdown on top of some 450 MB (the previewer
// about 20 of them, its web view's processes the rest), so this bound costs
// some 1.6 GB at most; larger files are refused rather than taking the
// machine's memory. sorvane_cli renders any size.
inline constexpr std::uintmax_t kLargestDocument = 8u * 1024u * 1024u;

// A document above kLargestDocument; names the file and its size.
class OversizeDocument : public std::runtime_error {
 public:
  OversizeDocument(const std::filesystem::path &file, std::uintmax_t size);
};

// Throws UnreadableDocument unless `file` is a regular file that can be
// opened for reading, and OversizeDocument when it is larger than the
// previewer renders.
void ensure_readable(const std::filesystem::path &file);

// The document named as the user named it, made absolute against the
// current folder, so that its folder (the page's base) is never empty. "."
// parts go; ".." parts stay, for the system to resolve through links.
std::filesystem::path absolute_document_path(const std::filesystem::path &named);

// The files whose contents make the preview of `url`: the file itself, or
// both names a text bundle's text may have.
std::vector<std::filesystem::path> document_files(const std::filesystem::path &url);

}  // namespace sorvane::preview
