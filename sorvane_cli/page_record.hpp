// A rendered page as a worker process sends it to its parent: the index of its
// file in the run and the page with everything the parent needs of it.
#pragma once

#include "sorvane_cli/page_render.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace sorvane::cli {

std::string encode_page(std::size_t index, const RenderedPage &page);

// Takes the first whole record off the front of `inbox`; none while the bytes
// received so far do not make one.
std::optional<std::pair<std::size_t, RenderedPage>> decode_page(std::string &inbox);

}  // namespace sorvane::cli
