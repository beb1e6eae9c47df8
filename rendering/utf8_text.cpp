#include "rendering/utf8_text.hpp"

#include <glib.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace sorvane::rendering {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool is_ascii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// Most of a document is ASCII, which needs no check: it is skipped a word at a
// time. A sequence of more than one byte has no ASCII byte in it, so every run
// of other bytes is checked on its own, with the same verdict as in the whole.
std::size_t ascii_run_end(std::string_view bytes, std::size_t at) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  for (std::uint64_t word = 0; at + sizeof word <= bytes.size(); at += sizeof word) {
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (at < bytes.size() && is_ascii(bytes[at])) ++at;
  return at;
}

std::size_t other_run_end(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && !is_ascii(bytes[at])) ++at;
  return at;
}

bool is_valid(std::string_view bytes) {
  for (std::size_t at = ascii_run_end(bytes, 0); at < bytes.size(); at = ascii_run_end(bytes, at)) {
    const std::size_t end = other_run_end(bytes, at);
    if (!g_utf8_validate_len(bytes.data() + at, end - at, nullptr)) return false;
    at = end;
  }
  return true;
}

// A run without ASCII bytes, each byte that begins no valid sequence as U+FFFD.
void append_decoded(std::string_view run, std::string &text) {
  while (!run.empty()) {
    const gchar *end = nullptr;
    const bool valid = g_utf8_validate_len(run.data(), run.size(), &end);
    const std::size_t good = static_cast<std::size_t>(end - run.data());
    text.append(run.substr(0, good));
    if (valid) return;
    text += kReplacementCharacter;
    run.remove_prefix(good + 1);
  }
}

}  // namespace

DecodedText decode_utf8(std::string bytes) {
  if (is_valid(bytes)) return {std::move(bytes), false};
  const std::string_view all = bytes;
  DecodedText decoded{"", true};
  decoded.text.reserve(all.size());
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t ascii_end = ascii_run_end(all, at);
    decoded.text.append(all.substr(at, ascii_end - at));
    at = other_run_end(all, ascii_end);
    append_decoded(all.substr(ascii_end, at - ascii_end), decoded.text);
  }
  return decoded;
}

}  // namespace sorvane::rendering
