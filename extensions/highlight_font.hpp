// The font that code blocks get from the extension's family and size settings.
#pragma once

#include <string>

namespace sorvane::extensions {

struct HighlightFont {
  std::string family;
  std::string size;
};

// A family that is absent or empty gives the system font at "1rem"; a size
// that is not above 0, or not finite, gives "1rem"; any other size is written
// with two significant digits as "%.2g" does in the C locale (12, 9.5, 14).
HighlightFont choose_highlight_font(const char *family, float size);

// The size text alone, under the rule above.
std::string font_size_text(float size);

// The engine writes the base font into the style sheet as a size in points and
// a family, whatever it was given. The page's own size ("1rem") and the family
// "-", which stands for no family, are no such values; their declarations are
// taken out of the style sheet, so that the page's code font holds.
void drop_font_declarations_engine_cannot_write(std::string &style, const HighlightFont &font);

}  // namespace sorvane::extensions
