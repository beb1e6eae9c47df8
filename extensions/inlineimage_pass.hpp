// The images of one render: a file named many times is read once, no image
// larger than a fixed size is embedded, and the page's embedded images
// together stay within a budget, so that a small document cannot make a page
// of gigabytes.
#pragma once

#include "extensions/inlineimage.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace sorvane::extensions::inlineimage {

inline constexpr std::size_t kMaxImageBytes = 16u << 20;
inline constexpr std::size_t kPageImageBytes = 64u << 20;

class ImagePass {
 public:
  // While it lives, every data URL of the thread's render goes through it.
  // The bytes lookup, when there is one, serves the images of raw HTML too,
  // whose host names only the path lookup.
  explicit ImagePass(inlineimage_mime_bytes_callback mime_bytes_callback = nullptr, void *mime_bytes_context = nullptr);
  ~ImagePass();
  ImagePass(const ImagePass &) = delete;
  ImagePass &operator=(const ImagePass &) = delete;

  // The pass of the render under way, or null.
  static ImagePass *current();

  // What came of a file: its data URL, or the report that tells why there is none.
  struct Outcome {
    std::optional<std::string> data_url;
    std::size_t bytes = 0;
    std::function<void()> report;
  };
  const Outcome *known(const std::string &key) const;
  const Outcome &remember(const std::string &key, Outcome outcome);

  // Whether `bytes` still fit into the page's budget.
  bool affords(std::size_t bytes) const { return bytes <= kPageImageBytes - spent_; }
  // Takes `bytes` from the budget; false, taking nothing, when they do not fit.
  bool spend(std::size_t bytes);

  inlineimage_mime_bytes_callback mime_bytes_callback() const { return mime_bytes_callback_; }
  void *mime_bytes_context() const { return mime_bytes_context_; }

 private:
  inlineimage_mime_bytes_callback mime_bytes_callback_;
  void *mime_bytes_context_;
  std::map<std::string, Outcome> outcomes_;
  std::size_t spent_ = 0;
  ImagePass *outer_;
};

}  // namespace sorvane::extensions::inlineimage
