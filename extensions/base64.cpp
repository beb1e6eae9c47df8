/*
 * Converts bytes to Base64 text and back, in both directions through one growing buffer. Encoding
 * takes three bytes at a time into four characters and pads the last, short group; decoding
 * collects four sextets at a time and turns them into three bytes. Both must allocate the buffer's
 * first block before appending, and both end with a NUL. The buffer frees its bytes on every early
 * return, and only a finished result is released to the caller.
 */
#include "extensions/base64.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr std::string_view b64_table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
// With 32,767 blocks at most, the buffer ends at 2,147,418,112 bytes, just below 2^31 - 1.
constexpr std::size_t kBlockSize = 65536;
// Keeps the size in bytes within a 32-bit signed integer.
constexpr std::int32_t kMaxBlocks = std::numeric_limits<std::int16_t>::max();

// The growing output of one encoding or decoding call. It grows by whole
// blocks so that a large image costs a few enlargements, not one per group.
struct b64_buffer {
  unsigned char *bytes = nullptr;
  std::size_t size = 0;
  std::int32_t blocks = 0;

  b64_buffer() = default;
  // A copy would own the same bytes, and both destructors would free them.
  b64_buffer(const b64_buffer &) = delete;
  b64_buffer &operator=(const b64_buffer &) = delete;
  ~b64_buffer() { std::free(bytes); }

  // Hands the bytes to the caller, who frees them.
  unsigned char *release() {
    // Clearing the pointer leaves the destructor nothing to free, so the result outlives the
    // buffer.
    unsigned char *result = bytes;
    bytes = nullptr;
    return result;
  }
};

bool b64_buf_malloc(b64_buffer &buffer) {
  buffer.bytes = static_cast<unsigned char *>(std::malloc(kBlockSize));
  if (buffer.bytes == nullptr) {
    return false;
  }
  buffer.blocks = 1;
  buffer.size = 0;
  return true;
}

// Makes room for a total of needed bytes, not for that many more. With one block, 65,536 still
// fits and 65,537 takes a second block. False means that the block limit or the memory is
// exhausted.
bool b64_buf_realloc(b64_buffer &buffer, std::size_t needed) {
  if (needed <= static_cast<std::size_t>(buffer.blocks) * kBlockSize) {
    return true;
  }
  std::int32_t blocks = buffer.blocks;
  while (needed > static_cast<std::size_t>(blocks) * kBlockSize) {
    if (blocks >= kMaxBlocks) {
      return false;
    }
    ++blocks;
  }
  // The result goes to a separate pointer first: when realloc fails, the old bytes stay allocated
  // and the buffer must still own them.
  void *grown = std::realloc(buffer.bytes, static_cast<std::size_t>(blocks) * kBlockSize);
  if (grown == nullptr) {
    return false;
  }
  buffer.bytes = static_cast<unsigned char *>(grown);
  buffer.blocks = blocks;
  return true;
}

bool append(b64_buffer &buffer, unsigned char byte) {
  if (!b64_buf_realloc(buffer, buffer.size + 1)) {
    return false;
  }
  buffer.bytes[buffer.size++] = byte;
  return true;
}

// Reads exactly three bytes and cuts their 24 bits into four 6-bit indexes. "Man" is 0x4D616E,
// which gives 19, 22, 5, 46 and so "TWFu".
std::array<char, 4> encode_group(const unsigned char *group) {
  const std::uint32_t bits = (std::uint32_t{group[0]} << 16) | (std::uint32_t{group[1]} << 8) | group[2];
  return {b64_table[(bits >> 18) & 0x3F], b64_table[(bits >> 12) & 0x3F], b64_table[(bits >> 6) & 0x3F],
          b64_table[bits & 0x3F]};
}

bool append_full_group(b64_buffer &buffer, const unsigned char *group) {
  if (!b64_buf_realloc(buffer, buffer.size + 4)) {
    return false;
  }
  for (char c : encode_group(group)) {
    buffer.bytes[buffer.size++] = static_cast<unsigned char>(c);
  }
  return true;
}

// Takes the one or two bytes left over, filled up with zeros. A count of n keeps n + 1 characters
// and pads the rest: "M" becomes "TQ==".
bool append_last_group(b64_buffer &buffer, const unsigned char *rest, std::size_t count) {
  unsigned char group[3] = {0, 0, 0};
  std::memcpy(group, rest, count);
  const std::array<char, 4> encoded = encode_group(group);
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = i <= count ? encoded[i] : kPadding;
    if (!append(buffer, static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

// The inverse of b64_table; -1 marks a byte outside the alphabet, including the padding.
int sextet_of(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Appends the bytes of up to four sextets: count - 1 bytes for a short group.
bool append_decoded(b64_buffer &buffer, const int *sextets, std::size_t count) {
  // All four sextets are read even for a short group, so the caller zeroes the unused ones. "TQ"
  // arrives as 19, 16, 0, 0, which is 0x4D0000, and a count of 2 keeps the single byte 0x4D.
  const std::uint32_t bits = (static_cast<std::uint32_t>(sextets[0]) << 18) |
                             (static_cast<std::uint32_t>(sextets[1]) << 12) |
                             (static_cast<std::uint32_t>(sextets[2]) << 6) | static_cast<std::uint32_t>(sextets[3]);
  const unsigned char bytes[3] = {static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 8),
                                  static_cast<unsigned char>(bits)};
  // The count must be at least 1. A lone sextet holds only six bits, too few for a byte, and
  // yields nothing.
  const std::size_t produced = count - 1;
  if (!b64_buf_realloc(buffer, buffer.size + produced)) {
    return false;
  }
  std::memcpy(buffer.bytes + buffer.size, bytes, produced);
  buffer.size += produced;
  return true;
}

}  // namespace

extern "C" char *b64_encode(const unsigned char *src, size_t len) {
  b64_buffer buffer;
  if (!b64_buf_malloc(buffer)) {
    return nullptr;
  }
  std::size_t i = 0;
  for (; i + 3 <= len; i += 3) {
    if (!append_full_group(buffer, src + i)) {
      return nullptr;
    }
  }
  // Skipped when len is a multiple of three; with len 0 the result is just the NUL.
  if (i < len && !append_last_group(buffer, src + i, len - i)) {
    return nullptr;
  }
  if (!append(buffer, '\0')) {
    return nullptr;
  }
  return reinterpret_cast<char *>(buffer.release());
}

extern "C" unsigned char *b64_decode_ex(const char *src, size_t len, size_t *decodedLength) {
  b64_buffer buffer;
  if (!b64_buf_malloc(buffer)) {
    return nullptr;
  }
  int group[4] = {0, 0, 0, 0};
  std::size_t filled = 0;
  for (std::size_t i = 0; i < len; ++i) {
    const int sextet = sextet_of(static_cast<unsigned char>(src[i]));
    if (sextet < 0) {
      break;  // "=" and any byte outside the alphabet end the data
    }
    group[filled++] = sextet;
    if (filled == 4) {
      if (!append_decoded(buffer, group, 4)) {
        return nullptr;
      }
      filled = 0;
    }
  }
  if (filled > 0) {
    // The tail of the group still holds sextets of the previous one, which would otherwise leak
    // into the combined bits.
    for (std::size_t i = filled; i < 4; ++i) {
      group[i] = 0;
    }
    if (!append_decoded(buffer, group, filled)) {
      return nullptr;
    }
  }
  // Taken before the NUL is appended, so the reported length leaves it out.
  const std::size_t decoded = buffer.size;
  if (!append(buffer, '\0')) {
    return nullptr;
  }
  if (decodedLength != nullptr) {
    *decodedLength = decoded;
  }
  return buffer.release();
}

extern "C" unsigned char *b64_decode(const char *src, size_t len) { return b64_decode_ex(src, len, nullptr); }
