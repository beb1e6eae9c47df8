// A fresh "inlineimage" extension attached to a parser of its own, with a
// temporary folder and the fixture images, for the inline-image tests.
#pragma once

#include "extensions/base64.h"
#include "extensions/cmark_owners.hpp"
#include "extensions/inlineimage.h"

#include <cmark-gfm.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace sorvane::testing {

namespace fs = std::filesystem;

// The build must define SORVANE_TEST_FIXTURES as the path of the fixture folder.
inline const fs::path kImages = fs::path(SORVANE_TEST_FIXTURES) / "images";

// Reads in binary mode so that image bytes arrive unchanged; a file that cannot be opened gives an
// empty string, not an error.
inline std::string file_bytes(const fs::path &path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Builds the text a test expects for an embedded image. For type "image/png" and a file holding
// "abc" the result is "data:image/png;base64,YWJj". The length is passed explicitly because image
// data contains zero bytes.
inline std::string data_url(const std::string &type, const fs::path &path) {
  const std::string bytes = file_bytes(path);
  char *text = b64_encode(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
  std::string result = "data:" + type + ";base64," + text;
  std::free(text);
  return result;
}

// The buffer holds 65536 bytes; if getcwd fails, for instance because the path is longer, the
// result is empty.
inline std::string current_directory() {
  std::vector<char> buffer(1 << 16);
  return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : std::string();
}

// A MIME callback that answers by file name, as the file-magic lookup would
// for well-formed files, and records what it was asked.
struct MimeByName {
  // The keys carry the dot because path::extension() returns it, and the lookup is case-sensitive,
  // so "a.PNG" finds nothing.
  std::map<std::string, std::string> types = {
      {".png", "image/png"}, {".jpg", "image/jpeg"}, {".svg", "image/svg+xml"}, {".txt", "text/plain"}};
  std::vector<std::string> asked;

  // Static so that it fits a plain C function pointer; the object itself arrives through the
  // context. The path is recorded before the lookup, so questions answered with null are listed
  // too.
  static char *callback(const char *path, void *context) {
    auto *self = static_cast<MimeByName *>(context);
    self->asked.emplace_back(path);
    const auto found = self->types.find(fs::path(path).extension().string());
    return found != self->types.end() ? strdup(found->second.c_str()) : nullptr;
  }
};

class InlineImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/sorvane-inlineimage-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // Kept for TearDown, which fails any test that leaves the process in another directory.
    cwd_before_ = current_directory();
  }
  void TearDown() override {
    EXPECT_EQ(current_directory(), cwd_before_) << "the working directory must be left as it was";
    fs::remove_all(folder_);
  }

  cmark_syntax_extension *extension() { return extension_.get(); }

  // A test has to call this itself, as a new fixture has no MIME callback. The context is a
  // member, so it lives as long as the extension that points to it.
  void use_mime_by_name() {
    cmark_syntax_extension_inlineimage_set_mime_callback(extension(), MimeByName::callback, &mime_);
  }

  // Parses and renders; standard error of the whole run lands in stderr_.
  std::string render(const std::string &markdown, int options = CMARK_OPT_UNSAFE) {
    ::testing::internal::CaptureStderr();
    // The parser is declared before the document, so the document is destroyed first, and the
    // parser's extension list is still valid when the HTML renderer reads it.
    sorvane::extensions::CmarkParserOwner parser(cmark_parser_new(options));
    cmark_parser_attach_syntax_extension(parser.get(), extension());
    cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
    sorvane::extensions::CmarkNodeOwner document(cmark_parser_finish(parser.get()));
    char *html = cmark_render_html(document.get(), options, cmark_parser_get_syntax_extensions(parser.get()));
    std::string result(html);
    std::free(html);
    stderr_ = ::testing::internal::GetCapturedStderr();
    return result;
  }

  sorvane::extensions::CmarkExtensionOwner extension_{create_inlineimage_extension()};
  MimeByName mime_;
  fs::path folder_;
  std::string cwd_before_;
  std::string stderr_;
};

}  // namespace sorvane::testing
