// The views of the About window as its controller fills them.
#pragma once

#include <string>

namespace sorvane::preview {

class ImageView {
 public:
  virtual ~ImageView() = default;
  virtual void show_application_icon() = 0;
};

class TextField {
 public:
  virtual ~TextField() = default;
  virtual std::string stringValue() const = 0;
  virtual void setStringValue(const std::string &text) = 0;
};

class TextView {
 public:
  virtual ~TextView() = default;
  // Replaces the whole content with the page made from the HTML; false, and
  // the content kept, when the HTML cannot be shown.
  virtual bool set_html(const std::string &utf8) = 0;
};

}  // namespace sorvane::preview
