// Numbers written into CSS and HTML. They never follow the process locale: a
// decimal comma would break the style sheet.
#pragma once

#include <string>

namespace sorvane::rendering {

// With exactly `decimals` digits after the point: 12 with 2 gives "12.00".
std::string fixed_decimal(double value, int decimals);

// The shortest text that reads back as the same number, with at least one
// digit after the point: 10 gives "10.0", 12.5 gives "12.5".
std::string shortest_decimal(double value);

}  // namespace sorvane::rendering
