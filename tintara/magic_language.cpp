// magic_guess_language: libmagic's description of a code fragment mapped to
// the engine's language names.
#include "tintara/entries.hpp"
#include "tintara/guessing.h"
#include "tintara/magic_cookie.hpp"

#include <cstring>
#include <initializer_list>
#include <string_view>

namespace sorvane::tintara {
namespace {

// One matching fragment is enough to choose the row.
struct DescriptionRow {
  std::initializer_list<std::string_view> fragments;
  const char *language;
};

// Walked in order: the first row with a fragment inside the description wins,
// so the more specific descriptions stand before the general ones.
const DescriptionRow kDescriptionRows[] = {
    {{"Algol"}, "algol"},
    {{"assembler source"}, "assembler"},
    {{"Objective-C source"}, "objc"},
    {{"C source"}, "c"},
    {{"C++ source"}, "cpp"},
    {{"Clojure"}, "clojure"},
    {{"fish shell script"}, "fish"},
    {{"shell script", "ash script"}, "sh"},
    {{"zsh script"}, "zsh"},
    {{"awk script"}, "awk"},
    {{"perl script"}, "perl"},
    {{"Tcl/Tk script", "Tcl script"}, "tcl"},
    {{"PHP script"}, "php"},
    {{"diff output"}, "diff"},
    {{"Erlang"}, "erlang"},
    {{"FORTRAN"}, "fortran"},
    {{"Java source"}, "java"},
    {{"Node.js script", "JavaScript"}, "js"},
    {{"KML"}, "xml"},
    {{"Lisp/Scheme"}, "lisp"},
    {{"Lua script"}, "lua"},
    {{"makefile script"}, "make"},
    {{"OCaml"}, "ocaml"},
    {{"Pascal source"}, "pas"},
    {{"Perl script", "Perl5 module", "Perl POD document"}, "perl"},
    {{"Python script"}, "python"},
    {{"Ruby script"}, "ruby"},
    {{"TeX"}, "tex"},
};

// Matching is by substring and case-sensitive. "Objective-C source, ASCII text" also contains "C
// source", so the objc row must stay above the c row; likewise fish above sh. The result views
// either a literal or the argument itself, so the description must outlive it.
std::string_view language_for_description(std::string_view description) {
  for (const auto &row : kDescriptionRows) {
    for (const auto fragment : row.fragments) {
      if (description.find(fragment) != std::string_view::npos) return row.language;
    }
  }
  // Without a match the description comes back whole, so a text such as "ASCII text" reaches the
  // caller unchanged.
  return description;
}

}  // namespace
}  // namespace sorvane::tintara

// The result is allocated by strndup and is the caller's to free. It is null for null code, when
// libmagic gives no answer, or when the copy cannot be allocated.
char *sorvane::tintara::entries::magic_guess_language(const char *code, const char *magic_database) {
  using namespace sorvane::tintara;
  if (code == nullptr) return nullptr;
  // The lambda runs before ask_magic returns, so holding the bare code pointer is enough.
  const std::optional<std::string> description = ask_magic(
      MAGIC_NONE, magic_database, [code](magic_t cookie) { return magic_buffer(cookie, code, std::strlen(code)); });
  if (!description) return nullptr;
  const std::string_view language = language_for_description(*description);
  // The copy is needed because language may point into description, which is destroyed on return.
  return strndup(language.data(), language.size());
}
