// A bundle's information: the JSON object in its Contents/Info.json.
#pragma once

#include "platform/bundle/bundle.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace sorvane::preview {

// None without a bundle, without the file, or when it holds no JSON object.
std::optional<nlohmann::json> info_dictionary(const std::optional<platform::Bundle> &bundle);

}  // namespace sorvane::preview
