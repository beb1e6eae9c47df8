// Reading small text files that a user or a document names. Only regular
// files are read, so a FIFO or a device named by a setting never blocks the
// caller, and never more than a given size.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane::platform {

inline constexpr std::size_t kDefaultTextFileLimit = 16u * 1024u * 1024u;

// The whole file, or none when it is not a regular file, cannot be read, or is
// larger than `limit` bytes: the files layer's reader, for callers that show
// no reason.
std::optional<std::string> read_regular_file(const std::filesystem::path &path,
                                             std::size_t limit = kDefaultTextFileLimit);

// UTF-8 text (a leading BOM dropped), or UTF-16 introduced by its BOM; none
// for anything else.
std::optional<std::string> decode_text(std::string_view bytes);

// UTF-8 only (a leading BOM dropped): none when the bytes are not valid UTF-8.
std::optional<std::string> decode_utf8(std::string_view bytes);

}  // namespace sorvane::platform
