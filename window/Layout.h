#pragma once
// The main window's elements as data: where each one stands, how it looks
// and how it starts. The window is built by walking these tables.
//
// Places and sizes are in twips, 15 to a logical pixel.
#include <QColor>
#include <span>
#include <string_view>

namespace layout {

inline constexpr int TwipsPerPixel = 15;
constexpr int px(int twips) { return (twips * 2 + TwipsPerPixel) / (2 * TwipsPerPixel); }  // rounded

inline constexpr int ClientWidth = 12195;
inline constexpr int ClientHeight = 7845;

enum class Kind { Label, Line, Button, PictureBox, Oval };

// Fonts by the face the window was designed with; Fonts.cpp picks the
// installed face that stands in for each.
enum class Face { SansSerif, ArialBlack, TimesNewRoman };
struct Font {
    Face face = Face::SansSerif;
    double points = 8.25;
    bool bold = false;
};

enum Flag : unsigned {
    None = 0,
    Border = 1,      // thin sunken border
    Centred = 2,     // caption centred
    AutoSize = 4,    // size follows the caption, left and top stay
    Hidden = 8,
    SystemText = 16, // caption in the system button-text colour
};

inline constexpr int NoIndex = -1;
inline constexpr int NoTab = -1;

struct Element {
    std::string_view name;
    int index;           // within a control array, or NoIndex
    Kind kind;
    int left, top;       // lines: from (left, top) ...
    int width, height;   // ... to (width, height)
    QColor colour;       // button face, label text, picture box back; lines and ovals unused
    Font font;
    std::string_view caption;
    unsigned flags;
    int tabIndex;
    int lineWidth;       // pixels, lines only
};

// Elements placed straight on the window, from the bottom of the stack up:
// labels and lines first, then buttons and picture boxes.
std::span<const Element> windowElements();

// The staff inside Picture2, from the bottom of the stack up.
std::span<const Element> staffElements();

const Element& find(std::string_view name, int index = NoIndex);

}  // namespace layout
