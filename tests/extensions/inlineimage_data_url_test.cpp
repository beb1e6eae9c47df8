// get_base64_image on its own: the data URL of a file named by a path or URL.
#include "tests/extensions/inlineimage_support.hpp"

#include <gmock/gmock.h>

namespace {

using sorvane::testing::data_url;
using sorvane::testing::kImages;

// Copies the returned C string and frees it, so the tests handle plain values. A null result
// becomes "(null)", which cannot be mistaken for a data URL.
std::string data_url_of(const std::string &url, inlineimage_mime_callback callback = nullptr,
                        void *context = nullptr) {
  char *text = get_base64_image(url.c_str(), callback, context);
  std::string result = text != nullptr ? text : "(null)";
  std::free(text);
  return result;
}

TEST(GetBase64Image, MakesTheDataUrlOfAWholeFile) {
  const std::string photo = (kImages / "photo.jpg").string();
  const std::string url = data_url_of(photo);
  EXPECT_EQ(url, data_url("image/jpeg", photo));
  size_t length = 0;
  // The payload starts after the first comma. Decoding it back to the file's bytes checks the
  // content without relying on the data_url helper.
  const std::string text = url.substr(url.find(',') + 1);
  unsigned char *bytes = b64_decode_ex(text.data(), text.size(), &length);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes), length), sorvane::testing::file_bytes(photo));
  std::free(bytes);
}

TEST(GetBase64Image, UsesTheCallersMimeTypeAndContext) {
  sorvane::testing::MimeByName mime;
  mime.types[".jpg"] = "image/x-custom";
  const std::string photo = (kImages / "photo.jpg").string();
  EXPECT_EQ(data_url_of(photo, sorvane::testing::MimeByName::callback, &mime), data_url("image/x-custom", photo));
  // The callback is asked once, with the path just as the caller gave it.
  EXPECT_EQ(mime.asked, std::vector<std::string>{photo});
}

TEST(GetBase64Image, RelativePathsResolveAgainstTheCurrentDirectory) {
  const std::string before = sorvane::testing::current_directory();
  // The current directory belongs to the whole process, so it is put back right after the call and
  // before the result is compared.
  ASSERT_EQ(chdir(kImages.c_str()), 0);
  const std::string url = data_url_of("img/pixel.png");
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(url, data_url("image/png", kImages / "img/pixel.png"));
}

TEST(GetBase64Image, RemoteUrlsGiveNothingSilently) {
  ::testing::internal::CaptureStderr();
  // The scheme is recognised in either letter case, and a remote address is refused without a
  // message.
  EXPECT_EQ(data_url_of("https://example.com/a.png"), "(null)");
  EXPECT_EQ(data_url_of("HTTP://example.com/a.png"), "(null)");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
