/*
 * Tracks the current image pass of each thread as a stack: the constructor saves the previous pass
 * and the destructor restores it, so passes must end in reverse order of creation.
 */
#include "extensions/inlineimage_pass.hpp"

namespace sorvane::extensions::inlineimage {
namespace {

// Renders never overlap on one thread; a thread of its own has its own pass.
thread_local ImagePass *current_pass = nullptr;

}  // namespace

ImagePass::ImagePass(inlineimage_mime_bytes_callback mime_bytes_callback, void *mime_bytes_context)
    : mime_bytes_callback_(mime_bytes_callback), mime_bytes_context_(mime_bytes_context), outer_(current_pass) {
  current_pass = this;
}

ImagePass::~ImagePass() { current_pass = outer_; }

ImagePass *ImagePass::current() { return current_pass; }

const ImagePass::Outcome *ImagePass::known(const std::string &key) const {
  const auto found = outcomes_.find(key);
  return found != outcomes_.end() ? &found->second : nullptr;
}

const ImagePass::Outcome &ImagePass::remember(const std::string &key, Outcome outcome) {
  // Map elements keep their address, so the returned reference survives later insertions.
  return outcomes_[key] = std::move(outcome);
}

bool ImagePass::spend(std::size_t bytes) {
  // Checking first keeps spent_ within the budget, so the subtraction in affords cannot wrap.
  if (!affords(bytes)) return false;
  spent_ += bytes;
  return true;
}

}  // namespace sorvane::extensions::inlineimage
