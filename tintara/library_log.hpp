// The library's own log handle: the product's subsystem, category "libtintara".
#pragma once

#include "platform/log/log.hpp"

namespace sorvane::tintara {

const sorvane::platform::log::Handle &library_log();

}  // namespace sorvane::tintara
