/*
 * Writes the bytes of the file named by its argument to standard output.
 */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s file\n", argv[0]);
        return 1;
    }
    FILE *in = fopen(argv[1], "r");
    int c;
    while ((c = fgetc(in)) != EOF) putchar(c);
    fclose(in);
    return 0;
}
