/* A client of libtintara written in C: formats code through the real engine
 * with a theme, line numbers and wrapping, and checks what comes back.
 * Usage: tintara_c_client DATA_FOLDER */
#include "tintara/tintara.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counts failed expectations over the whole run; `main` turns it into the exit status, 0 for none
   and 1 otherwise. */
static int failures = 0;

/* Reports a failed condition and carries on, so one run shows every failure. For that reason
   `main` tests each returned text for NULL again before using it. */
static void expect(int condition, const char *what) {
  if (!condition) {
    fprintf(stderr, "FAILED: %s\n", what);
    failures++;
  }
}

/* Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice in
   "aaa". */
static int count(const char *text, const char *needle) {
  int n = 0;
  for (const char *at = strstr(text, needle); at != NULL; at = strstr(at + 1, needle)) n++;
  return n;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
    return 2;
  }
  highlight_init(argv[1]);
  expect(highlight_init_generator() == 0, "the generator is made");
  highlight_set_print_line_numbers(1);
  /* Wraps at 30 columns with tabs of 4, the numbers that the checks on the output below depend on. */
  highlight_set_formatting_mode(30, 4);
  expect(highlight_set_current_theme("fixture-light") == 0, "the fixture theme loads");
  highlight_set_current_font("Menlo", "12");

  const char *code =
      "int main() { return some_function_with_a_long_name(1, 2, 3) + another_one(4); }\n"
      "\tint x = 0;\n";
  /* Starts at -1, so a call that leaves the status alone cannot pass for a success. */
  int status = -1;
  char *html = highlight_format_string2(code, "C++", &status, 1);
  expect(status == 0 && html != NULL, "the code is formatted");
  if (html != NULL) {
    expect(strstr(html, "<span class=\"hl kwb\">int</span>") != NULL, "keywords are coloured");
    /* The first source line is far longer than 30 columns and gives at least two output lines; the
       second adds one more, hence three. */
    expect(count(html, "<span class=\"hl lin\">") >= 3, "line numbers, also on the wrapped line");
    expect(strstr(html, "    <span class=\"hl kwb\">int</span> x") != NULL, "the tab became four blanks");
    /* The text belongs to the caller, who releases it with free. */
    free(html);
  }

  status = -1;
  char *style = highlight_format_style2(&status, NULL);
  expect(status == 0 && style != NULL, "the style sheet is made");
  if (style != NULL) {
    expect(strstr(style, "background-color:#fafaf0;") != NULL, "the style sheet has the theme's canvas");
    expect(strstr(style, "font-size:12pt;") != NULL, "the style sheet has the font size");
    free(style);
  }
  /* strstr gives back its first argument only when the match is at the very start, so this asks
     for a prefix. */
  expect(strstr(get_lua_info(), "Lua 5.4") == get_lua_info(), "the Lua banner");
  if (failures == 0) printf("ok\n");
  return failures == 0 ? 0 : 1;
}
