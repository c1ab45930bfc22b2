#pragma once
// The window's six pictures: their names, pixel sizes and, for the two
// mouse pointers, their hot spots, listed once in pictures/Pictures.txt,
// from which the build writes the enumeration `Picture`, `AllPictures` and
// each picture's PictureInfo (pictures/PictureTable.h). They are drawn in
// SVG (pictures/) and rendered to PNG when the program is built, at one, two
// and three times their size, so that no shell needs an SVG renderer and
// each screen density finds a sharp rendering.
#include <cstddef>
#include <string_view>

namespace pictures {

struct PictureInfo {
    std::string_view name;  // of its SVG file and of its renderings, "<name>@<scale>x.png"
    int width, height;      // pixels
    int hotX = 0, hotY = 0;  // the pointer's hot spot
};

}  // namespace pictures

#include "window/pictures/PictureTable.h"  // written by the build from pictures/Pictures.txt

namespace pictures {

inline constexpr int RenderedScales = 3;

constexpr PictureInfo info(Picture picture) { return PictureInfos[static_cast<std::size_t>(picture)]; }

// Which rendering suits a screen density: a whole density up to the finest
// has its own; any other is brought down smoothly from the finest.
constexpr int renderingFor(double devicePixelRatio) {
    const int whole = static_cast<int>(devicePixelRatio);
    if (whole != devicePixelRatio || whole > RenderedScales) return RenderedScales;
    return whole < 1 ? 1 : whole;
}

}  // namespace pictures
