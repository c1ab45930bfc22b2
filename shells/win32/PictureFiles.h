#pragma once
// The window's pictures as Windows shows them: their PNG renderings, built
// into the program as resources, decoded by WIC into premultiplied 32-bit
// bitmaps at the size a screen's density asks for.
#include <windows.h>

#include <map>

#include "window/Pictures.h"

namespace pictures {

// A picture ready to be blended onto a device context (by Painter).
struct Bitmap {
    HBITMAP handle = nullptr;
    int width = 0, height = 0;  // device pixels
    explicit operator bool() const { return handle != nullptr; }
};

// Pictures at one screen density, made on first use and kept.
class PictureSet {
public:
    explicit PictureSet(double scale = 1.0) : scale_(scale) {}
    ~PictureSet();
    PictureSet(const PictureSet&) = delete;
    PictureSet& operator=(const PictureSet&) = delete;

    const Bitmap& bitmap(Picture picture);
    HCURSOR cursor(Picture picture);

private:
    double scale_;
    std::map<Picture, Bitmap> bitmaps_;
    std::map<Picture, HCURSOR> cursors_;
};

// The picture decoded from its rendering for `scale` and brought to its
// size at that scale; an empty Bitmap when it cannot be read.
Bitmap decode(Picture picture, double scale);

}  // namespace pictures
