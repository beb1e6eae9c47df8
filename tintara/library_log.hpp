// The log handle of libtintara's own category.
#pragma once

#include "platform/log/log.hpp"

namespace sorvane::tintara {

const log::Handle &library_log();

}  // namespace sorvane::tintara
