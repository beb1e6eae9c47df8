// The compiled-in tables of the MIME lookup. A stored value is one byte, the
// index of the major type in major_types, followed by the NUL-terminated
// subtype. A signature is one length byte followed by that many bytes.
#pragma once

#include <array>

namespace sorvane::extensions::mime {

struct ExtensionRow {
  const char *key;  // lower-case extension without its dot; rows in strcmp order
  const char *value;
};

struct SignatureRow {
  const char *signature;  // rows in memcmp order
  const char *value;
};

extern const std::array<const char *, 10> major_types;
extern const std::array<ExtensionRow, 1418> mimes;
extern const std::array<SignatureRow, 36> mimes0;  // compared with the file's first bytes
extern const std::array<SignatureRow, 27> mimes4;  // compared with the bytes from offset 4

}  // namespace sorvane::extensions::mime
