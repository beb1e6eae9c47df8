// Real Markdown to render in differential tests: what the machine's packages
// install under /usr/share/doc, the same documents on every run of one machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sorvane::testing {

// The ".md" and ".markdown" files of at most `largest` bytes, READMEs first and
// each group in name order, at most `most` of them.
std::vector<std::filesystem::path> machine_documents(std::size_t most, std::uintmax_t largest = 1u << 20);

}  // namespace sorvane::testing
