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

  QLPreviewReply(std::string contentType, ContentSize contentSize, DataProvider data_provider)
      : content_type_(std::move(contentType)), content_size_(contentSize), data_provider_(std::move(data_provider)) {}

  const std::string &contentType() const { return content_type_; }
  ContentSize contentSize() const { return content_size_; }
  StringEncoding stringEncoding() const { return string_encoding_; }
  void setStringEncoding(StringEncoding encoding) { string_encoding_ = encoding; }

  // Runs the data provider.
  std::string data() const { return data_provider_ ? data_provider_() : std::string(); }

 private:
  std::string content_type_;
  ContentSize content_size_;
  StringEncoding string_encoding_ = StringEncoding::utf8;
  DataProvider data_provider_;
};

}  // namespace sorvane::platform::quicklook
