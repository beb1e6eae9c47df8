/*
 * Puts a document's name and the reason for a failure into a complete HTML page, both escaped so
 * that characters such as < and & show as text.
 */
#include "preview/error_page.hpp"

#include "rendering/html_escape.hpp"

namespace sorvane::preview {

std::string error_page(const std::string &document_name, const std::string &reason) {
  using rendering::html_escape;
  // The page names no colours of its own, so the color-scheme line can switch its defaults between
  // light and dark.
  return "<!doctype html>\n<html>\n<head>\n<meta charset='utf-8'>\n"
         "<meta name='color-scheme' content='light dark'>\n<title>" +
         html_escape(document_name) +
         "</title>\n<style>body { font-family: sans-serif; margin: 2em; } "
         "p { overflow-wrap: anywhere; }</style>\n</head>\n<body>\n<h1>The document cannot be shown</h1>\n<p>" +
         html_escape(reason) + "</p>\n</body>\n</html>\n";
}

}  // namespace sorvane::preview
