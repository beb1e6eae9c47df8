// The language definition a code fragment is coloured with: the road from a
// free-text language name (normalisation, aliases, extension table, first
// line) to one definition file, or the plain-text fallback.
#pragma once

#include "tintara/data_dir.hpp"

#include <string>
#include <string_view>

namespace sorvane::tintara {

struct Definition {
  std::string syntax;  // the name messages give, also when the fallback is used
  std::string file;    // absolute; empty when neither the syntax's file nor the fallback exists
};

Definition resolve_definition(const DataDir &data, std::string_view language, std::string_view code);

// The two steps of resolve_definition: the syntax for the language name and
// the code, and the (absolute) definition file of a syntax.
std::string syntax_of(const DataDir &data, std::string_view language, std::string_view code);
std::string definition_file_of(const DataDir &data, const std::string &syntax);

}  // namespace sorvane::tintara
