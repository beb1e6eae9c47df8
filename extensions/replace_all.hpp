// In-place replacement of every occurrence of a text. The search resumes
// behind each inserted copy, so a replacement that contains the searched text
// does not loop.
#pragma once

#include <string>

namespace sorvane::extensions {

void replaceAll(std::string &text, const std::string &from, const std::string &to);
void wReplaceAll(std::wstring &text, const std::wstring &from, const std::wstring &to);

}  // namespace sorvane::extensions
