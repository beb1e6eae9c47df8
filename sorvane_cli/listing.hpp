#pragma once

#include <string>
#include <vector>

namespace sorvane::rendering {
class Settings;
}

namespace sorvane::cli {

// The verbose listing of the effective settings, one print per entry.
std::vector<std::string> settings_listing(const std::string &program_name, const rendering::Settings &settings);

}  // namespace sorvane::cli
