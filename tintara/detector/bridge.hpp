// The bridge between libtintara and the language detector: the one-time
// set-up that adds the system's own content strategy, and that strategy.
#pragma once

#include "tintara/detector/detector.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace sorvane::tintara::detector {

// For a file name without extension ("-", "notes", "dir.d/file"): the
// languages of every entry of content rules that matches the content, in the
// table's order, duplicates kept. Nothing for a name with an extension or an
// empty name. The candidates are not read.
std::vector<std::string> GetLanguagesByContent2(const std::string &file_name, std::string_view content,
                                                const std::vector<std::string> &candidates);

// Puts GetLanguagesByContent2 just before the last strategy of `detector`,
// once: `initialized` remembers that it was done.
void install_content_strategy(Detector &detector, bool &initialized);

}  // namespace sorvane::tintara::detector
