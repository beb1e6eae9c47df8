/*
 * Copies the text byte by byte, so UTF-8 sequences pass unchanged. Existing entities are not
 * recognised: "&amp;" becomes "&amp;amp;", so a text must be escaped only once.
 */
#include "rendering/html_escape.hpp"

namespace sorvane::rendering {

std::string html_escape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char character : text) {
    switch (character) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += character;
    }
  }
  return escaped;
}

}  // namespace sorvane::rendering
