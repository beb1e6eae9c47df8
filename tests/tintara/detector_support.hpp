// The detector tests read the data file of the build tree.
#pragma once

#include "tintara/detector/detector.hpp"

#include <string>

namespace sorvane::tintara::testing {

inline void use_build_tree_data() {
  sorvane::tintara::detector::use_model_file(std::string(SORVANE_APP_DIR) + "/lib/tintara/detector.data");
}

}  // namespace sorvane::tintara::testing
