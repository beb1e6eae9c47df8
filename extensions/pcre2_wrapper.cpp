#include "extensions/pcre2_wrapper.hpp"

namespace sorvane::extensions {

namespace {

PCRE2_SPTR32 units(std::u32string_view text) { return reinterpret_cast<PCRE2_SPTR32>(text.data()); }

}  // namespace

Pcre2Regex32::Pcre2Regex32(std::u32string_view pattern) {
  int error = 0;
  PCRE2_SIZE error_offset = 0;
  code_.reset(pcre2_compile(units(pattern), pattern.size(), PCRE2_CASELESS | PCRE2_UTF | PCRE2_UCP, &error,
                            &error_offset, nullptr));
  if (code_ != nullptr) {
    // Without JIT the interpreter still matches; only slower.
    pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE);
  }
}

std::optional<std::u32string> Pcre2Regex32::replace_all(std::u32string_view subject,
                                                        std::u32string_view replacement) const {
  if (code_ == nullptr) {
    return std::nullopt;
  }
  constexpr uint32_t kOptions = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  // First pass into a buffer of the subject's size: when that is too small,
  // PCRE2 answers with the length it needs, and the second pass fits.
  std::u32string output(subject.size() + 1, U'\0');
  for (int pass = 0; pass < 2; ++pass) {
    PCRE2_SIZE length = output.size();
    const int result = pcre2_substitute(code_.get(), units(subject), subject.size(), 0, kOptions, nullptr, nullptr,
                                        units(replacement), replacement.size(),
                                        reinterpret_cast<PCRE2_UCHAR32 *>(output.data()), &length);
    if (result >= 0) {
      output.resize(length);
      return output;
    }
    if (result != PCRE2_ERROR_NOMEMORY) {
      return std::nullopt;
    }
    output.assign(length, U'\0');
  }
  return std::nullopt;
}

}  // namespace sorvane::extensions
