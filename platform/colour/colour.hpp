// A colour as the platform's drawing code hands it over: in sRGB, as a grey
// level, or as a pattern (an image tile) that has no single colour value.
#pragma once

#include <optional>

namespace sorvane::platform::colour {

struct RGBA {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
};

class Colour {
 public:
  enum class Space { srgb, grey, pattern };

  static Colour srgb(double red, double green, double blue, double alpha = 1.0);
  static Colour grey(double white, double alpha = 1.0);
  static Colour pattern();

  Space space() const { return space_; }

  // The colour in sRGB; none for a pattern.
  std::optional<RGBA> in_srgb() const;

 private:
  Colour(Space space, RGBA components) : space_(space), components_(components) {}

  Space space_;
  RGBA components_;
};

}  // namespace sorvane::platform::colour
