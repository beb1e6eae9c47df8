/*
 * Reads a file's bytes and, as a separate step left to the caller, turns bytes into UTF-8, picking
 * the decoder by the leading byte order mark; failures come back as nullopt.
 */
#include "platform/textfile/textfile.hpp"

#include "platform/files/regular_file.hpp"
#include "platform/glib_owners.hpp"

#include <glib.h>

namespace sorvane::platform {

namespace {

std::optional<std::string> convert_utf16(std::string_view bytes, const char *encoding) {
  gsize written = 0;
  GTextOwner converted(
      g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", encoding, nullptr, &written, nullptr));
  // Null when the bytes do not convert, for instance an odd count that ends in half a code unit.
  if (!converted) return std::nullopt;
  return std::string(converted.get(), written);
}

}  // namespace

std::optional<std::string> read_regular_file(const std::filesystem::path &path, std::size_t limit) {
  std::string contents, error;
  if (!read_regular_file(path, limit, contents, error)) return std::nullopt;
  return contents;
}

std::optional<std::string> decode_utf8(std::string_view bytes) {
  constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(utf8_bom)) bytes.remove_prefix(utf8_bom.size());
  // This check also rejects zero bytes, so text containing a NUL gives none.
  if (!g_utf8_validate_len(bytes.data(), bytes.size(), nullptr)) return std::nullopt;
  return std::string(bytes);
}

std::optional<std::string> decode_text(std::string_view bytes) {
  // FF FE 41 00 loses its mark here and converts to "A".
  if (bytes.starts_with("\xFF\xFE")) return convert_utf16(bytes.substr(2), "UTF-16LE");
  if (bytes.starts_with("\xFE\xFF")) return convert_utf16(bytes.substr(2), "UTF-16BE");
  return decode_utf8(bytes);
}

}  // namespace sorvane::platform
