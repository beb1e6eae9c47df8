/*
 * Tests the Base64 encoder and decoder in both directions and on input that ends early. Most tests
 * go through the helpers encoded and decoded, which copy the C buffer into a string and free it.
 */
#include "extensions/base64.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string encoded(const std::string &bytes) {
  char *text = b64_encode(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
  EXPECT_NE(text, nullptr);
  std::string result(text != nullptr ? text : "");
  std::free(text);
  return result;
}

// Builds the string from the reported count, so zero bytes inside the data survive.
std::string decoded(const std::string &text, size_t *length = nullptr) {
  size_t count = 0;
  unsigned char *bytes = b64_decode_ex(text.data(), text.size(), &count);
  EXPECT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[count], '\0') << "decoded bytes end in a NUL";
  std::string result(reinterpret_cast<char *>(bytes), count);
  std::free(bytes);
  if (length != nullptr) {
    *length = count;
  }
  return result;
}

struct Vector {
  const char *bytes;
  const char *text;
};

// RFC 4648, section 10.
constexpr Vector kRfcVectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                  {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                  {"foobar", "Zm9vYmFy"}};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
  for (const Vector &vector : kRfcVectors) {
    EXPECT_EQ(encoded(vector.bytes), vector.text) << vector.bytes;
    EXPECT_EQ(decoded(vector.text), vector.bytes) << vector.text;
  }
}

TEST(Base64, RoundTripsEveryByteValueAcrossBlockBoundaries) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) {
    // 7 shares no factor with 256, so each full run of 256 steps yields every byte value once; i /
    // 256 shifts the next run by one.
    bytes.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
  }
  const std::string text = encoded(bytes);
  // 200000 bytes make 66667 groups of three, the last one padded, hence 266668 characters.
  EXPECT_EQ(text.size(), 4 * ((bytes.size() + 2) / 3));
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  EXPECT_EQ(decoded(text), bytes);
}

TEST(Base64, KeepsZeroBytes) {
  // The explicit length keeps the zeros, at which a plain literal would end.
  const std::string bytes("\0\0\xff\0", 4);
  EXPECT_EQ(encoded(bytes), "AAD/AA==");
  EXPECT_EQ(decoded("AAD/AA=="), bytes);
}

TEST(Base64, DecodingStopsAtPaddingOrAForeignCharacter) {
  EXPECT_EQ(decoded("Zm9v\nYmFy"), "foo");
  EXPECT_EQ(decoded("Zm9v YmFy"), "foo");
  EXPECT_EQ(decoded("Zg==Zm9v"), "f");
  EXPECT_EQ(decoded("Zm9v\xc3\xa9YmFy"), "foo");
  EXPECT_EQ(decoded("Z"), "") << "a single character carries no whole byte";
  // Three characters carry 18 bits: two whole bytes, with two bits left over.
  EXPECT_EQ(decoded("Zm9"), "fo");
}

// Only the first block of four may be read, so the "bar" in the second must not appear.
TEST(Base64, DecodesOnlyTheGivenLength) {
  const char *text = "Zm9vYmFy";
  unsigned char *bytes = b64_decode(text, 4);
  ASSERT_NE(bytes, nullptr);
  EXPECT_STREQ(reinterpret_cast<char *>(bytes), "foo");
  std::free(bytes);
}

}  // namespace
