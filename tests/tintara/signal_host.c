/* A C program as a host of libtintara: the library leaves every signal's
 * handling as the host set it, and the host's own handler removes the
 * library's folder through the library's async-signal-safe call.
 * Usage: tintara_signal_host DATA_FOLDER */
#define _GNU_SOURCE
#include "tintara/tintara.h"

#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Each failed check adds one here, and main turns the total into its exit code, so a first failure
   does not hide later ones. */
static int failures = 0;

static void expect(int condition, const char *what) {
  if (!condition) {
    fprintf(stderr, "FAILED: %s\n", what);
    failures++;
  }
}

static void host_handler(int signal) {
  (void)signal;
  highlight_remove_process_folder();
}

/* The flags count as well as the handler: the same handler put back with SA_RESTART added would
   still be a change. */
static int same_handling(const struct sigaction *a, const struct sigaction *b) {
  return a->sa_handler == b->sa_handler && a->sa_flags == b->sa_flags;
}

/* The entries of the folder, "." and ".." aside. */
static int entries(const char *folder) {
  DIR *dir = opendir(folder);
  /* A folder that cannot be opened gives -1, not 0, so a check for an empty folder cannot pass
     because the folder itself is gone. */
  if (dir == NULL) return -1;
  int n = 0;
  for (struct dirent *entry = readdir(dir); entry != NULL; entry = readdir(dir))
    n += strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0;
  closedir(dir);
  return n;
}

static int colour(void) {
  /* Starts at a value that is not success, so a call that leaves it unwritten fails the check
     below. */
  int status = -1;
  char *html = highlight_format_string2("int x;\n", "c", &status, 1);
  const int coloured = status == 0 && html != NULL && strstr(html, "hl kwb") != NULL;
  free(html);
  return coloured;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
    return 2;
  }
  /* An array, not a pointer to a literal, because mkdtemp writes the chosen name over the X
     characters. */
  char temporary[] = "/tmp/signal-host-XXXXXX";
  if (mkdtemp(temporary) == NULL) return 2;
  /* Set before the library's first call, so that its folder is made inside this empty one and the
     entry counts below see nothing else. */
  setenv("TMPDIR", temporary, 1);
  unsetenv("XDG_RUNTIME_DIR");

  struct sigaction host = {0};
  host.sa_handler = host_handler;
  sigemptyset(&host.sa_mask);
  sigaction(SIGUSR1, &host, NULL);
  struct sigaction before[NSIG];
  /* With NULL for the new action, sigaction only reads. The snapshot comes after the SIGUSR1
     handler is installed, so that handler is part of the comparison too. */
  for (int signal = 1; signal < NSIG; signal++) sigaction(signal, NULL, &before[signal]);

  highlight_init(argv[1]);
  expect(highlight_init_generator() == 0, "the generator is made");
  expect(highlight_set_current_theme("fixture-light") == 0, "the fixture theme loads");
  expect(colour(), "the code is coloured");
  int status = -1;
  free(highlight_format_style2(&status, NULL));

  int changed = 0;
  for (int signal = 1; signal < NSIG; signal++) {
    struct sigaction after;
    sigaction(signal, NULL, &after);
    if (!same_handling(&before[signal], &after)) {
      fprintf(stderr, "signal %d (%s) handled otherwise\n", signal, strsignal(signal));
      changed++;
    }
  }
  expect(changed == 0, "every signal is handled as the host set it");

  expect(entries(temporary) == 1, "the library's folder is in TMPDIR");
  /* raise returns only after the handler has run, so the folder can be counted on the very next
     line without waiting. */
  raise(SIGUSR1);
  expect(entries(temporary) == 0, "the host's handler removed the library's folder");
  expect(colour(), "the code is coloured after the folder went");
  highlight_remove_process_folder();
  expect(entries(temporary) == 0, "the folder is removed again");
  /* rmdir succeeds only on an empty folder, which the check before it has just established. */
  rmdir(temporary);
  if (failures == 0) printf("ok\n");
  return failures == 0 ? 0 : 1;
}
