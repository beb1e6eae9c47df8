// A recording stand-in for the libtintara calls of the highlighting extension.
// Included by exactly one test source per binary: its definitions take the
// place of the shared library's at link time, so the test sees every call in
// order and chooses the answers.
#pragma once

#include "tintara/guessing.h"
#include "tintara/tintara.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sorvane::testing {

// Stands in for the engine with functions that highlight nothing: they note their arguments as
// text in one shared record, reached through tintara(), and build their results from answers
// stored there. A test sets the answers, renders, and then reads the lists, which grow until they
// are cleared or reset. Fragments handed ahead go into lists of their own, so calls holds only the
// set-up, theme, guessing, formatting and style calls. Returned strings are fresh heap copies that
// belong to the caller.
struct RecordingTintara {
  std::vector<std::string> calls;
  std::set<std::string> loadable_themes{"acid", "edit-xcode", "zenburn"};
  bool formatting_fails = false;
  std::optional<std::string> magic_answer;  // nullopt: magic_guess_language gives NULL
  std::string detector_answer;
  // Fragments handed ahead, as "language:code", and how many calls came before.
  std::vector<std::string> prepared;
  std::size_t calls_before_prepare = 0;
  // The looks blocks were handed ahead for before their theme was set, as
  // "theme,font,size"; the stand-in then answers that it did nothing.
  std::vector<std::string> calls_ahead;
  std::optional<std::string> kept_answer;  // nullopt: no fragment is kept

  // Assigns a new object, so the themes and answers return to their defaults too, not just the
  // lists.
  void reset() { *this = RecordingTintara(); }
};

// One object per program, made on first use: the test and the C functions below reach the same
// record.
inline RecordingTintara &tintara() {
  static RecordingTintara instance;
  return instance;
}

// Keeps null apart from an empty string in the record: format((null),1) against format(,1).
inline std::string text_or_null(const char *text) { return text ? std::string(text) : std::string("(null)"); }

// strdup allocates with malloc, so the receiver can release the result with free.
inline char *heap_copy(const std::string &text) { return strdup(text.c_str()); }

}  // namespace sorvane::testing

extern "C" {

void highlight_init(const char *path) {
  sorvane::testing::tintara().calls.push_back("init(" + sorvane::testing::text_or_null(path) + ")");
}

int highlight_init_generator(void) {
  sorvane::testing::tintara().calls.push_back("init_generator");
  return 0;
}

void highlight_set_print_line_numbers(int on) {
  sorvane::testing::tintara().calls.push_back("line_numbers(" + std::to_string(on) + ")");
}

void highlight_set_formatting_mode(int line_length, int tab_spaces) {
  sorvane::testing::tintara().calls.push_back("formatting(" + std::to_string(line_length) + "," +
                                              std::to_string(tab_spaces) + ")");
}

void highlight_set_current_font(const char *font, const char *size) {
  sorvane::testing::tintara().calls.push_back("font(" + sorvane::testing::text_or_null(font) + "," +
                                              sorvane::testing::text_or_null(size) + ")");
}

int highlight_set_current_theme(const char *name_or_path) {
  auto &fake = sorvane::testing::tintara();
  const std::string name = sorvane::testing::text_or_null(name_or_path);
  fake.calls.push_back("theme(" + name + ")");
  // Zero means loaded. A name outside the set, such as no-such-theme or an empty one, gives 1,
  // which sets off the fallback to acid.
  return fake.loadable_themes.count(name) != 0 ? 0 : 1;
}

char *highlight_format_string2(const char *code, const char *language, int *exit, int fragment) {
  auto &fake = sorvane::testing::tintara();
  const std::string language_text = sorvane::testing::text_or_null(language);
  fake.calls.push_back("format(" + language_text + "," + std::to_string(fragment) + ")");
  if (fake.formatting_fails) {
    *exit = 1;
    return nullptr;
  }
  *exit = 0;
  return sorvane::testing::heap_copy("<span lang=\"" + language_text + "\">" + sorvane::testing::text_or_null(code) +
                                     "</span>");
}

void highlight_prepare_fragments(const HFragment *fragments, size_t count) {
  auto &fake = sorvane::testing::tintara();
  // Notes how far calls had grown on entry. A later batch overwrites this number, while prepared
  // keeps adding up.
  fake.calls_before_prepare = fake.calls.size();
  for (size_t i = 0; i < count; ++i) {
    fake.prepared.push_back(sorvane::testing::text_or_null(fragments[i].language) + ":" +
                            sorvane::testing::text_or_null(fragments[i].code));
  }
}

int highlight_prepare_fragments_for_theme(const HFragment *, size_t, const char *name_or_path, const char *font,
                                          const char *font_size) {
  sorvane::testing::tintara().calls_ahead.push_back(sorvane::testing::text_or_null(name_or_path) + "," +
                                                    sorvane::testing::text_or_null(font) + "," +
                                                    sorvane::testing::text_or_null(font_size));
  return 0;
}

// Ignores which fragment is asked for: with an answer set, every block is taken as kept, and by
// default null sends each block on to formatting. The question itself leaves no trace in calls.
char *highlight_kept_fragment(const char *, const char *) {
  auto &fake = sorvane::testing::tintara();
  return fake.kept_answer ? sorvane::testing::heap_copy(*fake.kept_answer) : nullptr;
}

char *highlight_format_style2(int *exit, const char *background) {
  sorvane::testing::tintara().calls.push_back("style(" + sorvane::testing::text_or_null(background) + ")");
  *exit = 0;
  return sorvane::testing::heap_copy(".hl { }");
}

char *magic_guess_language(const char *code, const char *magic_database) {
  auto &fake = sorvane::testing::tintara();
  fake.calls.push_back("magic(" + sorvane::testing::text_or_null(magic_database) + ")");
  (void)code;
  return fake.magic_answer ? sorvane::testing::heap_copy(*fake.magic_answer) : nullptr;
}

char *detector_guess_language(const char *code) {
  auto &fake = sorvane::testing::tintara();
  fake.calls.push_back("detector");
  (void)code;
  // Unlike the magic lookup, this has no setting for a null result: the default answer is an empty
  // string on the heap.
  return sorvane::testing::heap_copy(fake.detector_answer);
}

}  // extern "C"
