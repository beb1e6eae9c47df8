/*
 * Makes the log handle on the first call and returns the same one afterwards.
 */
#include "tintara/library_log.hpp"

#include "platform/product.h"

namespace sorvane::tintara {

const log::Handle &library_log() {
  static const log::Handle handle(SORVANE_BUNDLE_IDENTIFIER, "libtintara");
  return handle;
}

}  // namespace sorvane::tintara
