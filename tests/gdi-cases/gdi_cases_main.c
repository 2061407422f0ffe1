/*
 * gdi_cases_main.c - draws every case and writes the pixels to a file: "QXGC", the case count,
 * then per case its name (48 bytes), width, height, text flag (32-bit each) and its rows of
 * 0x00RRGGBB pixels, all little-endian.
 */
#include "gdi_cases.h"

#include <stdio.h>
#include <stdlib.h>

static int write_u32(FILE *out, unsigned long v) {
    unsigned char b[4];
    b[0] = (unsigned char)(v & 0xFF);
    b[1] = (unsigned char)((v >> 8) & 0xFF);
    b[2] = (unsigned char)((v >> 16) & 0xFF);
    b[3] = (unsigned char)((v >> 24) & 0xFF);
    return fwrite(b, 1, 4, out) == 4;
}

int main(int argc, char **argv) {
    FILE *out;
    int i, n = gdi_case_count();
    if (argc != 2) {
        fprintf(stderr, "usage: gdi_cases OUTPUT\n");
        return 2;
    }
    out = fopen(argv[1], "wb");
    if (out == NULL) {
        fprintf(stderr, "gdi_cases: cannot write %s\n", argv[1]);
        return 1;
    }
    fwrite("QXGC", 1, 4, out);
    write_u32(out, (unsigned long)n);
    for (i = 0; i < n; ++i) {
        const GdiCase *c = gdi_case(i);
        DWORD *pixels = (DWORD *)calloc((size_t)c->width * (size_t)c->height, sizeof(DWORD));
        int k;
        if (pixels == NULL || !gdi_case_render(c, pixels)) {
            fprintf(stderr, "gdi_cases: case %s failed to render\n", c->name);
            return 1;
        }
        fwrite(c->name, 1, sizeof c->name, out);
        write_u32(out, (unsigned long)c->width);
        write_u32(out, (unsigned long)c->height);
        write_u32(out, (unsigned long)c->text);
        for (k = 0; k < c->width * c->height; ++k)
            write_u32(out, pixels[k]);
        free(pixels);
    }
    fclose(out);
    return 0;
}
