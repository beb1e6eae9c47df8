/*
 * Hashes a text with GLib's SHA-256 and returns the hexadecimal digest behind its prefix, throwing
 * std::bad_alloc when GLib hands back no digest.
 */
#include "tintara/content_identity.hpp"

#include "platform/glib_owners.hpp"

#include <glib.h>

#include <new>

namespace sorvane::tintara {

std::string content_identity(std::string_view text) {
  const platform::GTextOwner digest(g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar *>(text.data()), text.size()));
  if (!digest) throw std::bad_alloc();
  return std::string("sha256:") + digest.get();
}

}  // namespace sorvane::tintara
