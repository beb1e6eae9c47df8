// The page a preview shows in place of a document it cannot show.
#pragma once

#include <string>

namespace sorvane::preview {

// A short page with the document's name as its title and the reason under a
// heading; it follows the desktop's light or dark style.
std::string error_page(const std::string &document_name, const std::string &reason);

}  // namespace sorvane::preview
