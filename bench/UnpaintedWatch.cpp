// Watches a region of the screen, as fast as the X server hands it over,
// for a while, and prints how long it showed mostly black (an unpainted
// window under Wine): "MS BLACK_SAMPLES SAMPLES", MS from the first black
// sample to the sample after the last. Started just before a window shows.
//
//   unpainted_watch X Y WIDTH HEIGHT MS
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT MS\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]), width = std::atoi(argv[3]),
              height = std::atoi(argv[4]);
    const double watched = std::atof(argv[5]);
    Display* display = XOpenDisplay(nullptr);
    if (!display || width <= 0 || height <= 0) return 1;
    const Window root = DefaultRootWindow(display);
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    long samples = 0, blackSamples = 0;
    double firstBlack = -1, afterLastBlack = -1;
    bool lastWasBlack = false;
    for (double t = since(); t < watched; t = since()) {
        XImage* image = XGetImage(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (!image) return 1;
        long black = 0, looked = 0;
        for (int j = 0; j < height; j += 4)
            for (int i = 0; i < width; i += 4, ++looked) black += (XGetPixel(image, i, j) & 0xffffff) == 0;
        XDestroyImage(image);
        ++samples;
        if (lastWasBlack) afterLastBlack = t;
        lastWasBlack = 2 * black > looked;
        if (lastWasBlack) {
            ++blackSamples;
            if (firstBlack < 0) firstBlack = t;
        }
    }
    if (lastWasBlack) afterLastBlack = since();
    std::printf("%.1f %ld %ld\n", firstBlack < 0 ? 0.0 : afterLastBlack - firstBlack, blackSamples, samples);
    XCloseDisplay(display);
    return 0;
}
