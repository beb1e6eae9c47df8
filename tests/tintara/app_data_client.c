/* A client of libtintara written in C that uses the application's own
 * highlighting data folder, as tintara.h asks: the names that documents write
 * on code fences find their language through its filetypes.conf.
 * Usage: tintara_app_data_client HIGHLIGHT_DATA_DIR */
#include "tintara/tintara.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s HIGHLIGHT_DATA_DIR\n", argv[0]);
    return 2;
  }
  highlight_init(argv[1]);
  highlight_init_generator();
  int status = highlight_set_current_theme("acid");
  if (status != 0) {
    fprintf(stderr, "FAILED: the theme acid loads from %s\n", argv[1]);
    return 1;
  }
  char *html = highlight_format_string2("fn main() {\n    let answer = 42;\n}\n", "rust", &status, 1);
  const int coloured = status == 0 && html != NULL && strstr(html, "<span class=\"hl kwa\">fn</span>") != NULL;
  if (!coloured) fprintf(stderr, "FAILED: rust is coloured: %s\n", html != NULL ? html : "(no HTML)");
  free(html);
  if (coloured) printf("ok\n");
  return coloured ? 0 : 1;
}
