// What a preview host asks of a previewer: a view-based preview shown in the
// previewer's own view, or a data-based one handed back as a reply.
#pragma once

#include "platform/quicklook/error.hpp"
#include "platform/quicklook/preview_reply.hpp"

#include <filesystem>
#include <functional>
#include <optional>

namespace sorvane::platform::quicklook {

class QLFilePreviewRequest {
 public:
  explicit QLFilePreviewRequest(std::filesystem::path fileURL) : file_url_(std::move(fileURL)) {}
  const std::filesystem::path &fileURL() const { return file_url_; }

 private:
  std::filesystem::path file_url_;
};

class QLPreviewingController {
 public:
  using CompletionHandler = std::function<void(const std::optional<Error> &)>;
  using ReplyHandler = std::function<void(const std::optional<QLPreviewReply> &, const std::optional<Error> &)>;

  virtual ~QLPreviewingController() = default;

  // The handler is called once, when the preview is ready or has failed.
  virtual void preparePreviewOfFile(const std::filesystem::path &url, CompletionHandler completionHandler) = 0;
  // The handler is called before this returns.
  virtual void providePreview(const QLFilePreviewRequest &request, ReplyHandler completionHandler) = 0;
};

}  // namespace sorvane::platform::quicklook
