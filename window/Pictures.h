#pragma once
// The window's six pictures: their names, pixel sizes and, for the two
// mouse pointers, their hot spots. They are drawn in SVG (pictures/) and
// rendered to PNG when the program is built, at one, two and three times
// their size, so that no shell needs an SVG renderer and each screen
// density finds a sharp rendering.
#include <array>
#include <string_view>

namespace pictures {

enum class Picture { WindowIcon, NotesCursor, EarIcon, ClefTile, ClefButton, ClefButtonDisabled };

struct PictureInfo {
    std::string_view name;  // of its SVG file and of its renderings, "<name>@<scale>x.png"
    int width, height;      // pixels
    int hotX = 0, hotY = 0;  // the pointer's hot spot
};

inline constexpr int RenderedScales = 3;

inline constexpr std::array<Picture, 6> AllPictures{Picture::WindowIcon, Picture::NotesCursor,
                                                    Picture::EarIcon,    Picture::ClefTile,
                                                    Picture::ClefButton, Picture::ClefButtonDisabled};

constexpr PictureInfo info(Picture picture) {
    switch (picture) {
        case Picture::WindowIcon: return {"WindowIcon", 32, 32};
        case Picture::NotesCursor: return {"NotesCursor", 32, 32, 10, 2};
        case Picture::EarIcon: return {"EarIcon", 32, 32, 5, 2};
        case Picture::ClefTile: return {"ClefTile", 39, 65};
        case Picture::ClefButton: return {"ClefButton", 50, 80};
        case Picture::ClefButtonDisabled: return {"ClefButtonDisabled", 50, 80};
    }
    return {};
}

// Which rendering suits a screen density: a whole density up to the finest
// has its own; any other is brought down smoothly from the finest.
constexpr int renderingFor(double devicePixelRatio) {
    const int whole = static_cast<int>(devicePixelRatio);
    if (whole != devicePixelRatio || whole > RenderedScales) return RenderedScales;
    return whole < 1 ? 1 : whole;
}

}  // namespace pictures
