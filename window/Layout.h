#pragma once
// The main window's elements as data: where each one stands, how it looks
// and how it starts. Every desktop's shell builds its window by walking
// these tables; nothing here knows a toolkit.
//
// Places and sizes are in twips, 15 to a logical pixel.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/Platform.h"
#include "window/Pictures.h"

namespace layout {

using quintavo::Rgb;
using pictures::Picture;

inline constexpr int TwipsPerPixel = 15;
constexpr int px(int twips) { return (twips * 2 + TwipsPerPixel) / (2 * TwipsPerPixel); }  // rounded

inline constexpr int ClientWidth = 12195;
inline constexpr int ClientHeight = 7845;

// The window itself.
inline constexpr std::string_view WindowCaption = "Quintavo ";
inline constexpr Picture WindowIcon = Picture::WindowIcon;
// Over the window's own surface and its labels and lines.
inline constexpr Picture WindowPointer = Picture::NotesCursor;
// The level meter of the microphone, on view only while the game listens.
inline constexpr std::string_view MicrophoneMeter = "Livello";
// How long a key heard by the microphone shows pressed, in milliseconds.
inline constexpr int HeardKeyPressedMs = 400;
// Where the focus is when the window is first shown.
inline constexpr std::string_view FirstFocus = "Command1";
// The window's default button: Enter clicks it while no other button has the focus.
inline constexpr std::string_view DefaultButton = "Command1";
// A picture box's sunken border, in pixels.
inline constexpr int PictureBoxBorder = 2;
// The smallest a thing to touch may be, in logical pixels each way (WCAG's
// minimum target size); a screen showing the white keys smaller asks the
// child to turn it, where turning it shows them bigger (the page's text).
inline constexpr int SmallestTouchTarget = 24;
inline constexpr std::string_view TurnTheScreen = "Gira il telefono o il tablet di lato per giocare.";

// A meter shows a level from nothing to full, filling from its bottom.
enum class Kind { Label, Line, Button, PictureBox, Oval, Meter };

// Fonts by the face the window was designed with; each shell picks the
// installed face that stands in for each.
enum class Face { SansSerif, ArialBlack, TimesNewRoman };
struct Font {
    Face face = Face::SansSerif;
    double points = 8.25;
    bool bold = false;
};

// The menu bar's own face, so that the bar looks the same on every desktop.
inline constexpr Font MenuFont{Face::SansSerif, 9, false};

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
    std::optional<Rgb> colour;  // button face, label text, picture box back; none: the system's
    Font font;
    std::string_view caption;
    unsigned flags;
    int tabIndex;
    int lineWidth;       // pixels, lines only
    // Buttons and picture boxes: the picture shown, and the one shown instead while disabled.
    std::optional<Picture> picture = std::nullopt;
    std::optional<Picture> disabledPicture = std::nullopt;
    // Buttons and picture boxes: the mouse pointer over them; none is the desktop's arrow.
    std::optional<Picture> pointer = std::nullopt;
    std::string_view tooltip = {};
};

// Elements placed straight on the window, from the bottom of the stack up:
// labels and lines first, then buttons and picture boxes.
std::span<const Element> windowElements();

// The staff inside Picture2, from the bottom of the stack up; places are
// inside Picture2's border.
std::span<const Element> staffElements();

// Throws std::out_of_range for a name that is no element.
const Element& find(std::string_view name, int index = NoIndex);

// An element's name with its index, "Command2(3)", as shells name their
// widgets and windows.
std::string keyOf(std::string_view name, int index);

// The element of each label the game reads or writes.
std::string_view labelElement(quintavo::Label label);

// A place in logical pixels.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }  // one past the last column
    bool operator==(const Rect&) const = default;
};

// Where an element stands inside its container, in pixels. A thick line
// lies centred on its geometric line.
Rect pixelRect(const Element& element);

// Where a label sized to its text stands with a caption `captionWidth`
// pixels wide, its designed caption being `designedWidth` wide. It keeps
// its designed size while the caption is no wider than the designed one,
// and grows to the right by however much wider a caption is; its height
// stays. Only where it would slide under an element stacked above it does
// it grow to the left instead, so that it is never covered. Any other
// element stays where it was designed.
Rect grownRect(const Element& label, int captionWidth, int designedWidth);

// The least the window may be scaled by for every white key to show at
// least SmallestTouchTarget pixels across and high: across, a key counts
// only as far as the next key's left edge, which lies over it.
double smallestTouchScale();

}  // namespace layout
