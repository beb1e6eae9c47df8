// A theme as the engine is given it: the text of a theme file, written into the
// library's folder under a name ending in ".theme" (the engine loads no other).
// One file serves every generator that uses the same text, and it is removed
// when the last of them lets go of it. The text is what the engine reads, so
// anything remembered about a theme is remembered for its text.
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace sorvane::tintara {

class EngineTheme {
 public:
  // The theme of that text; null with the reason when its file cannot be written.
  static std::shared_ptr<const EngineTheme> of_text(const std::string &text, std::string &error);

  EngineTheme(std::string text, std::string file);
  ~EngineTheme();
  EngineTheme(const EngineTheme &) = delete;
  EngineTheme &operator=(const EngineTheme &) = delete;

  const std::string &text() const { return text_; }
  // The text's content identity, taken once.
  const std::string &identity() const { return identity_; }
  // The file's path; the file is written again, into the library's folder as
  // it is now, when it has gone.
  std::string file() const;

 private:
  std::string text_;
  std::string identity_;
  mutable std::mutex mutex_;
  mutable std::string file_;
};

}  // namespace sorvane::tintara
