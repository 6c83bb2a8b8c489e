/* A part of the X screen watched after a real click, to time what the window shows.
 *   x-watch snap RX RY RW RH FILE
 *       keeps the pixels of the rectangle in FILE.
 *   x-watch click X Y RX RY RW RH FILE same|differs [LIMIT_S]
 *       moves the mouse to X Y, clicks there (the press and release that xdotool sends,
 *       through the X server's test extension), then looks at the rectangle about every
 *       millisecond until it is the same as FILE (same) or no longer the same (differs);
 *       prints the seconds from the press to the look that saw it ("timeout" after
 *       LIMIT_S, default 60).
 * Built by the scripts that use it: cc -O2 -o x-watch x-watch.c -lX11 -l:libXtst.so.6 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* The rectangle's pixels as 32-bit values, row by row. */
static unsigned long* grab(Display* d, int x, int y, int w, int h)
{
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!image) {
        fprintf(stderr, "x-watch: no image of the screen\n");
        exit(2);
    }
    unsigned long* pixels = malloc(sizeof *pixels * (size_t)w * (size_t)h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            pixels[r * w + c] = XGetPixel(image, c, r);
    XDestroyImage(image);
    return pixels;
}

// libXtst, whose header is not installed.
int XTestFakeMotionEvent(Display*, int, int, int, unsigned long);
int XTestFakeButtonEvent(Display*, unsigned int, Bool, unsigned long);

static void pause_ms(long ms)
{
    nanosleep(&(struct timespec){ms / 1000, (ms % 1000) * 1000000}, NULL);
}

// The mouse moved there first, and left long enough for the window to see it arrive.
static void move(Display* d, int x, int y)
{
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
    pause_ms(200);
}

static void click(Display* d)
{
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    pause_ms(12); // xdotool's own pause between press and release
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
}

int main(int argc, char** argv)
{
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "x-watch: no X display\n");
        return 2;
    }
    if (argc == 7 && strcmp(argv[1], "snap") == 0) {
        const int w = atoi(argv[4]), h = atoi(argv[5]);
        unsigned long* pixels = grab(d, atoi(argv[2]), atoi(argv[3]), w, h);
        FILE* f = fopen(argv[6], "wb");
        if (!f || fwrite(pixels, sizeof *pixels, (size_t)w * (size_t)h, f) != (size_t)w * (size_t)h || fclose(f)) {
            fprintf(stderr, "x-watch: %s not written\n", argv[6]);
            return 2;
        }
        return 0;
    }
    if ((argc != 10 && argc != 11) || strcmp(argv[1], "click") != 0) {
        fprintf(stderr, "usage: x-watch snap RX RY RW RH FILE | click X Y RX RY RW RH FILE same|differs [LIMIT_S]\n");
        return 2;
    }
    const int rx = atoi(argv[4]), ry = atoi(argv[5]), w = atoi(argv[6]), h = atoi(argv[7]);
    const size_t n = (size_t)w * (size_t)h;
    unsigned long* reference = malloc(sizeof *reference * n);
    FILE* f = fopen(argv[8], "rb");
    if (!f || fread(reference, sizeof *reference, n, f) != n) {
        fprintf(stderr, "x-watch: %s not read\n", argv[8]);
        return 2;
    }
    fclose(f);
    const int wantSame = strcmp(argv[9], "same") == 0;
    const double limit = argc == 11 ? atof(argv[10]) : 60.0;
    move(d, atoi(argv[2]), atoi(argv[3]));
    const double start = now();
    click(d);
    for (;;) {
        unsigned long* pixels = grab(d, rx, ry, w, h);
        const int same = memcmp(pixels, reference, sizeof *pixels * n) == 0;
        free(pixels);
        const double t = now();
        if (same == wantSame) {
            printf("%.3f\n", t - start);
            return 0;
        }
        if (t - start > limit) {
            printf("timeout\n");
            return 1;
        }
        pause_ms(1);
    }
}
