/* A C host of libtintara whose C++ allocations all fail (the stand-in of
 * failing_allocation.cpp): every exported function must come back with its
 * failure value, never with an exception through this program's frames, and
 * the library must work again once memory is there. Each call of the table
 * must have been refused memory, so that none passes without failing.
 * Usage: tintara_c_boundary_client DATA_FOLDER */
#include "tintara/guessing.h"
#include "tintara/themes.h"
#include "tintara/tintara.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Switches the refusal of C++ allocations on and off; main turns it off around its own reports. */
void tintara_test_fail_allocations(int on);
/* A running total, of which only the growth during one call is used. */
long tintara_test_refused_allocations(void);

static const char *data_folder;
/* Loaded while there is still memory, because save_theme needs a real theme to hand over when
   allocations fail. */
static HTheme *saved_theme;
static HThemeReleaseFunc saved_theme_release;
/* Set to 0 before each call that reports through a callback, so that a value of 1 proves exactly
   one report: neither a missing nor a repeated one. */
static int callbacks;
static int last_status;
static int last_result_was_null;

/* Longer than any text the C++ library keeps in place without allocating. */
static const char kLongText[] = "a text longer than any short-string buffer";

/* The three callbacks only note what they were given; the function that made the call judges it
   afterwards. */
static void text_callback(void *context, const char *text, int status) {
  (void)context;
  callbacks++;
  last_status = status;
  last_result_was_null = text == NULL;
}

static void theme_callback(void *context, HTheme *theme, int status) {
  (void)context;
  callbacks++;
  last_status = status;
  last_result_was_null = theme == NULL;
}

static void list_callback(void *context, HThemeInfo **list, int count, int status) {
  (void)context;
  (void)list;
  callbacks++;
  last_status = status;
  /* The list counts as empty by its count, not by its pointer. */
  last_result_was_null = count == 0;
}

/* A text result: NULL is the failure; anything else is freed. */
static int is_null(char *text) {
  /* Compared before the free, because a freed pointer may no longer be examined. */
  const int null = text == NULL;
  free(text);
  return null;
}

static int format_string2(void) {
  /* Starts as success, so the 1 expected below must have been written by the library. */
  int status = 0;
  return is_null(highlight_format_string2("int x = 1;", "c", &status, 1)) && status == 1;
}

static int format_string(void) {
  callbacks = 0;
  highlight_format_string("int x = 1;", "c", NULL, text_callback, 1);
  return callbacks == 1 && last_status == 1 && last_result_was_null;
}

static int format_style2(void) {
  int status = 0;
  return is_null(highlight_format_style2(&status, NULL)) && status == 1;
}

static int format_style(void) {
  callbacks = 0;
  /* The long text makes sure that copying it needs an allocation. */
  highlight_format_style(NULL, text_callback, kLongText);
  return callbacks == 1 && last_status == 1 && last_result_was_null;
}

static int get_theme2(void) {
  int status = 0;
  HThemeReleaseFunc release = NULL;
  HTheme *theme = highlight_get_theme2("fixture-light", &status, &release);
  /* Even a failed call must hand over its release function, and that function must accept the null
     theme, since a host may call it without checking. */
  const int failed = theme == NULL && status == 1 && release != NULL;
  if (release != NULL) release(theme);
  return failed;
}

static int get_theme(void) {
  callbacks = 0;
  return highlight_get_theme("fixture-light", NULL, theme_callback) == 1 && callbacks == 1 && last_status == 1 &&
         last_result_was_null;
}

static int list_themes2(void) {
  HThemeInfo **list = NULL;
  /* Starts at -1, so the 0 expected below must have been set by the call. */
  int count = -1;
  HThemeInfoListReleaseFunc release = NULL;
  const int status = highlight_list_themes2(&list, &count, &release);
  const int failed = status == 1 && count == 0 && release != NULL;
  if (release != NULL) release(list, count);
  return failed;
}

static int list_themes(void) {
  callbacks = 0;
  return highlight_list_themes(NULL, list_callback) == 1 && callbacks == 1 && last_status == 1;
}

/* The target can be opened and keeps nothing, so the refusal of memory is what makes the call
   fail. */
static int save_theme(void) { return highlight_save_theme("/dev/null", saved_theme) == 1; }
static int set_current_theme(void) { return highlight_set_current_theme("fixture-light") == 1; }
/* Asks for the very fragment that main stored, so a null does not merely mean that it is unknown. */
static int kept_fragment(void) { return is_null(highlight_kept_fragment("int x = 1;", "c")); }
static int version(void) { return is_null(get_highlight_version()); }
static int website(void) { return is_null(get_highlight_website()); }
static int email(void) { return is_null(get_highlight_email()); }
static int magic_language(void) { return is_null(magic_guess_language("#!/bin/sh\necho hi\n", NULL)); }
static int mime_by_file(void) { return is_null(magic_get_mime_by_file("/etc/hostname", NULL)); }
/* 9 is the length of the text without its closing zero. */
static int mime_by_buffer(void) { return is_null(magic_get_mime_by_buffer("%PDF-1.4\n", 9, NULL)); }
static int detector_language(void) { return is_null(detector_guess_language("def f():\n    return 1\n")); }

static int with_detector(void) {
  /* The text is 9 + 13 = 22 bytes long, without its closing zero. */
  const TintaraByteView view = {"def f():\n    return 1\n", 22, 22};
  return is_null(guessWithDetector(view));
}

/* The functions without a result end their work and come back. */
static int init(void) {
  highlight_init(data_folder);
  /* There is no result to judge, so coming back is enough here; main still demands that memory was
     refused during the call. */
  return 1;
}

static int prepare_fragments(void) {
  const HFragment fragments[] = {{"int x = 1;", "c"}, {"x = 1", "python"}};
  highlight_prepare_fragments(fragments, 2);
  return 1;
}

/* Without memory nothing is coloured ahead: the caller is told to go the usual way. */
static int prepare_fragments_for_theme(void) {
  const HFragment fragments[] = {{"int x = 1;", "c"}, {"x = 1", "python"}};
  /* 0 is the refusal here, whereas most of the other functions report failure with 1. */
  return highlight_prepare_fragments_for_theme(fragments, 2, "fixture-light", "", "") == 0;
}

static int set_font(void) {
  highlight_set_current_font(kLongText, kLongText);
  return 1;
}

static int set_font_size(void) {
  highlight_set_current_font_size(kLongText);
  return 1;
}

static int init_detector(void) {
  initDetectorEngine();
  return 1;
}

/* Last: a generator that cannot be made leaves none. */
static int init_generator(void) { return highlight_init_generator() == 1 && highlight_get_current_font() == NULL; }

/* The order counts: the last entry leaves the library without a generator, so an entry for a
   function that uses one belongs before it. The name is only for the report. */
static const struct {
  const char *entry;
  int (*fails_as_it_should)(void);
} kEntries[] = {
    {"highlight_init", init},
    {"highlight_set_current_font", set_font},
    {"highlight_set_current_font_size", set_font_size},
    {"highlight_format_string2", format_string2},
    {"highlight_format_string", format_string},
    {"highlight_kept_fragment", kept_fragment},
    {"highlight_prepare_fragments", prepare_fragments},
    {"highlight_prepare_fragments_for_theme", prepare_fragments_for_theme},
    {"highlight_format_style2", format_style2},
    {"highlight_format_style", format_style},
    {"highlight_set_current_theme", set_current_theme},
    {"highlight_get_theme2", get_theme2},
    {"highlight_get_theme", get_theme},
    {"highlight_list_themes2", list_themes2},
    {"highlight_list_themes", list_themes},
    {"highlight_save_theme", save_theme},
    {"get_highlight_version", version},
    {"get_highlight_website", website},
    {"get_highlight_email", email},
    {"magic_guess_language", magic_language},
    {"magic_get_mime_by_file", mime_by_file},
    {"magic_get_mime_by_buffer", mime_by_buffer},
    {"initDetectorEngine", init_detector},
    {"detector_guess_language", detector_language},
    {"guessWithDetector", with_detector},
    {"highlight_init_generator", init_generator},
};

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
    return 2;
  }
  data_folder = argv[1];
  highlight_init(data_folder);
  highlight_init_generator();
  saved_theme = highlight_get_theme2("fixture-light", &last_status, &saved_theme_release);
  /* Without this check a missing fixture would look like the failure that the table expects, and
     those entries would pass for the wrong reason. */
  if (saved_theme == NULL || highlight_set_current_theme("fixture-light") != 0) {
    fprintf(stderr, "FAILED: the fixture theme loads before allocations fail\n");
    return 1;
  }
  /* A kept fragment, so that looking it up has work to do. */
  const HFragment kept[] = {{"int x = 1;", "c"}};
  highlight_prepare_fragments(kept, 1);

  int failures = 0;
  tintara_test_fail_allocations(1);
  for (size_t i = 0; i < sizeof kEntries / sizeof kEntries[0]; i++) {
    /* The total is read before and after the call. An entry passes only if it gave its failure
       value and was refused at least once; a call that never allocates would prove nothing. */
    const long refused = tintara_test_refused_allocations();
    const int failed_as_it_should = kEntries[i].fails_as_it_should();
    const int was_refused = tintara_test_refused_allocations() > refused;
    if (!failed_as_it_should || !was_refused) {
      /* Allocations work again while the report is printed and are refused once more for the next
         entry. */
      tintara_test_fail_allocations(0);
      fprintf(stderr, "FAILED: %s without memory%s\n", kEntries[i].entry,
              was_refused ? "" : " (it was never refused any)");
      failures++;
      tintara_test_fail_allocations(1);
    }
  }
  /* What needs no memory still answers. */
  const int needs_none = endsWith("name.theme", ".theme") && get_lua_info() != NULL &&
                         highlight_get_print_line_numbers() == 0 && highlight_get_current_theme() == NULL;
  /* These calls have no result to check; they must simply return while memory is refused. The
     release finds no generator, as the last entry of the table left none. */
  highlight_set_print_line_numbers(1);
  highlight_set_formatting_mode(80, 4);
  highlight_release_generator();
  tintara_test_fail_allocations(0);
  /* Judged only now, after allocations have been restored. */
  if (!needs_none) {
    fprintf(stderr, "FAILED: the functions that need no memory\n");
    failures++;
  }

  /* Nothing half made is left behind. */
  highlight_init(argv[1]);
  /* Starts as failure, so a generator or theme that does not load is caught below without a
     separate check. */
  int status = 1;
  char *html = NULL;
  if (highlight_init_generator() == 0 && highlight_set_current_theme("fixture-light") == 0) {
    html = highlight_format_string2("int x = 1;", "c", &status, 1);
  }
  /* The class name must appear as well, since a text returned without colouring would also be
     non-null. */
  if (status != 0 || html == NULL || strstr(html, "hl kwb") == NULL) {
    fprintf(stderr, "FAILED: the library works again once memory is there\n");
    failures++;
  }
  free(html);
  /* The same question was answered with null in the table; that failure must not have been
     remembered as the answer. */
  char *version_text = get_highlight_version();
  if (version_text == NULL || *version_text == '\0') {
    fprintf(stderr, "FAILED: the engine's version is asked again once memory is there\n");
    failures++;
  }
  free(version_text);
  /* The theme belongs to this program, not to the generator released above, and goes back through
     the function that came with it. */
  saved_theme_release(saved_theme);
  if (failures == 0) printf("ok\n");
  return failures == 0 ? 0 : 1;
}
