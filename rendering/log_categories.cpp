/*
 * Builds one log handle per area as a function-local static, so the first call constructs it,
 * concurrent first calls still construct it once, and later calls return the same object. The
 * handles share subsystem(), itself a local static, which is therefore ready before a handle is
 * built, whichever area logs first.
 */
#include "rendering/log_categories.hpp"

#include "platform/product.h"

namespace sorvane::rendering {

const std::string &OSLog::subsystem() {
  static const std::string value = SORVANE_BUNDLE_IDENTIFIER;
  return value;
}

const platform::log::Handle &OSLog::quickLookExtension() {
  static const platform::log::Handle handle(subsystem(), "Quick Look Extension");
  return handle;
}

const platform::log::Handle &OSLog::cli() {
  static const platform::log::Handle handle(subsystem(), "Command Line Tool");
  return handle;
}

const platform::log::Handle &OSLog::tintaraExtension() {
  static const platform::log::Handle handle(subsystem(), "Tintara");
  return handle;
}

const platform::log::Handle &OSLog::rendering() {
  static const platform::log::Handle handle(subsystem(), "Rendering");
  return handle;
}

}  // namespace sorvane::rendering
