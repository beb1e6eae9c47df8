#include "rendering/log_categories.hpp"

#include "platform/product.h"

namespace sorvane::rendering {

const std::string &OSLog::subsystem() {
  static const std::string value = SORVANE_BUNDLE_IDENTIFIER;
  return value;
}

const log::Handle &OSLog::quickLookExtension() {
  static const log::Handle handle(subsystem(), "Quick Look Extension");
  return handle;
}

const log::Handle &OSLog::cli() {
  static const log::Handle handle(subsystem(), "Command Line Tool");
  return handle;
}

const log::Handle &OSLog::tintaraExtension() {
  static const log::Handle handle(subsystem(), "Tintara");
  return handle;
}

const log::Handle &OSLog::rendering() {
  static const log::Handle handle(subsystem(), "Rendering");
  return handle;
}

}  // namespace sorvane::rendering
