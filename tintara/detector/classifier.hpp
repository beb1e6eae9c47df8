// The statistical step: naive Bayes over the tokens of the samples.
#pragma once

#include "tintara/detector/model.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace sorvane::tintara::detector {

// The candidates (duplicates counted once), best first. Candidates without
// samples follow the scored ones in their given order. No candidates, no
// result.
std::vector<std::string> rank_candidates(const Model &model, std::string_view content,
                                         const std::vector<std::string> &candidates);

}  // namespace sorvane::tintara::detector
