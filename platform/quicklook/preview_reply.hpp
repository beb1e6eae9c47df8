// The answer to a data-based preview request: the document's content type,
// the size the host should give its window, and the data, made only when the
// host asks for it.
#pragma once

#include <functional>
#include <string>

namespace sorvane::platform::quicklook {

inline constexpr const char *kHTMLContentType = "public.html";

enum class StringEncoding { utf8 };

struct ContentSize {
  double width = 0;
  double height = 0;
  bool operator==(const ContentSize &) const = default;
};

class QLPreviewReply {
 public:
  using DataProvider = std::function<std::string()>;

  QLPreviewReply(std::string contentType, ContentSize contentSize, DataProvider dataProvider)
      : contentType_(std::move(contentType)), contentSize_(contentSize), dataProvider_(std::move(dataProvider)) {}

  const std::string &contentType() const { return contentType_; }
  ContentSize contentSize() const { return contentSize_; }
  StringEncoding stringEncoding() const { return stringEncoding_; }
  void setStringEncoding(StringEncoding encoding) { stringEncoding_ = encoding; }

  // Runs the data provider.
  std::string data() const { return dataProvider_ ? dataProvider_() : std::string(); }

 private:
  std::string contentType_;
  ContentSize contentSize_;
  StringEncoding stringEncoding_ = StringEncoding::utf8;
  DataProvider dataProvider_;
};

}  // namespace sorvane::platform::quicklook
