/*
 * Accepts or refuses a colour text as a whole and never computes a colour value from it. The
 * public check tries the hexadecimal form first and then the table of names; one match is enough.
 * Nothing is trimmed, so a space before or after the colour makes both checks fail. No state is
 * kept apart from the constant table, which has to stay sorted because names are looked up by
 * binary search.
 */
#include "tintara/theme_colour.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace sorvane::tintara {

namespace {

// CSS Color Module Level 4's named colours, in order.
constexpr std::array<std::string_view, 148> kNamedColours = {
    "aliceblue", "antiquewhite", "aqua", "aquamarine", "azure", "beige", "bisque", "black", "blanchedalmond",
    "blue", "blueviolet", "brown", "burlywood", "cadetblue", "chartreuse", "chocolate", "coral",
    "cornflowerblue", "cornsilk", "crimson", "cyan", "darkblue", "darkcyan", "darkgoldenrod", "darkgray",
    "darkgreen", "darkgrey", "darkkhaki", "darkmagenta", "darkolivegreen", "darkorange", "darkorchid",
    "darkred", "darksalmon", "darkseagreen", "darkslateblue", "darkslategray", "darkslategrey",
    "darkturquoise", "darkviolet", "deeppink", "deepskyblue", "dimgray", "dimgrey", "dodgerblue",
    "firebrick", "floralwhite", "forestgreen", "fuchsia", "gainsboro", "ghostwhite", "gold", "goldenrod",
    "gray", "green", "greenyellow", "grey", "honeydew", "hotpink", "indianred", "indigo", "ivory", "khaki",
    "lavender", "lavenderblush", "lawngreen", "lemonchiffon", "lightblue", "lightcoral", "lightcyan",
    "lightgoldenrodyellow", "lightgray", "lightgreen", "lightgrey", "lightpink", "lightsalmon",
    "lightseagreen", "lightskyblue", "lightslategray", "lightslategrey", "lightsteelblue", "lightyellow",
    "lime", "limegreen", "linen", "magenta", "maroon", "mediumaquamarine", "mediumblue", "mediumorchid",
    "mediumpurple", "mediumseagreen", "mediumslateblue", "mediumspringgreen", "mediumturquoise",
    "mediumvioletred", "midnightblue", "mintcream", "mistyrose", "moccasin", "navajowhite", "navy",
    "oldlace", "olive", "olivedrab", "orange", "orangered", "orchid", "palegoldenrod", "palegreen",
    "paleturquoise", "palevioletred", "papayawhip", "peachpuff", "peru", "pink", "plum", "powderblue",
    "purple", "rebeccapurple", "red", "rosybrown", "royalblue", "saddlebrown", "salmon", "sandybrown",
    "seagreen", "seashell", "sienna", "silver", "skyblue", "slateblue", "slategray", "slategrey", "snow",
    "springgreen", "steelblue", "tan", "teal", "thistle", "tomato", "turquoise", "violet", "wheat", "white",
    "whitesmoke", "yellow", "yellowgreen",
};

// Plain character ranges, so the answer does not change with the locale as that of std::isxdigit
// may.
bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool is_hex_colour(std::string_view text) {
  // Sizes count the "#": "#1aF" has 4 characters and "#11aaFF" has 7, while "#11aaFF80" with its
  // 10 is refused. This test also guards the next line, since front() and begin() + 1 need a text
  // that is not empty.
  if (text.size() != 4 && text.size() != 7) return false;
  return text.front() == '#' && std::all_of(text.begin() + 1, text.end(), is_hex_digit);
}

// The longest name is 20 letters; anything longer, or not all letters, is no name.
bool is_named_colour(std::string_view text) {
  if (text.empty() || text.size() > 20) return false;
  // The table holds lower case only, so "DarkRed" is folded to "darkred" before the lookup.
  std::string lower;
  for (const char c : text) {
    if (c >= 'A' && c <= 'Z') {
      lower += static_cast<char>(c - 'A' + 'a');
    } else if (c >= 'a' && c <= 'z') {
      lower += c;
    } else {
      return false;
    }
  }
  // Needs the table in ascending byte order; a name inserted out of order could make this miss it
  // or its neighbours.
  return std::binary_search(kNamedColours.begin(), kNamedColours.end(), std::string_view(lower));
}

}  // namespace

bool is_theme_colour(std::string_view text) { return is_hex_colour(text) || is_named_colour(text); }

}  // namespace sorvane::tintara
