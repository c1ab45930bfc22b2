#include "window/Layout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace layout {
namespace {

constexpr Rgb Green{0, 255, 0}, Blue{0, 0, 255}, Red{255, 0, 0}, DarkGreen{0, 192, 0}, Magenta{255, 0, 255};
constexpr Rgb White{255, 255, 255}, Black{0, 0, 0}, Cyan{0, 255, 255}, Pink{255, 192, 255};
constexpr Rgb LightCyan{192, 255, 255};
constexpr std::optional<Rgb> NoColour;

constexpr Font Default{};
constexpr Font BoldDefault{Face::SansSerif, 8.25, true};
constexpr Font Heading{Face::SansSerif, 13.5, true};
constexpr Font Plain{Face::SansSerif, 13.5, false};
constexpr Font Clock{Face::ArialBlack, 12, true};
constexpr Font Counter{Face::TimesNewRoman, 36, true};
constexpr Font Challenger{Face::TimesNewRoman, 15.75, true};

constexpr Element label(std::string_view name, int index, std::string_view caption, int left, int top, int width,
                        int height, std::optional<Rgb> colour, Font font, unsigned flags = None,
                        std::string_view tooltip = {}) {
    return {name, index, Kind::Label, left, top, width, height, colour, font, caption, flags, NoTab, 0,
            std::nullopt, std::nullopt, std::nullopt, tooltip};
}
constexpr Element line(std::string_view name, int x1, int y1, int x2, int y2, int widthPixels, unsigned flags = None) {
    return {name, NoIndex, Kind::Line, x1, y1, x2, y2, NoColour, Default, {}, flags, NoTab, widthPixels};
}
constexpr Element whiteKey(int n, int tab) {
    return {"Command2", n, Kind::Button, 2160 + 600 * (n - 1), 3550, 650, 3030, White, Default, {}, None, tab, 0};
}
constexpr Element blackKey(int n, int left, int width, int tab) {
    return {"Command3", n, Kind::Button, left, 3550, width, 2000, Black, Default, "2", None, tab, 0};
}
constexpr Element head(int n, int left, int top, int width) {
    return {"Shape1", n, Kind::Oval, left, top, width, 300, NoColour, Default, {}, Hidden, NoTab, 0};
}

constexpr auto WindowElements = std::to_array<Element>({
    line("Line8", 2210, 6600, 8760, 6600, 6),
    label("lblScore1", NoIndex, "0", 600, 4200, 540, 885, Red, Counter, Border | Centred | AutoSize),
    label("Label1", NoIndex, "Sfidante", 120, 6840, 1110, 360, Magenta, Challenger, Centred | AutoSize),
    label("Label6", 0, "Risposte esatte", 9000, 3600, 1965, 420, DarkGreen, Plain, Border | Centred | AutoSize),
    label("lblScore", NoIndex, "0", 9480, 4200, 555, 885, NoColour, Counter,
          Border | Centred | AutoSize | SystemText, "Questo è il tuo punteggio. Forza con il  record"),
    label("lblconto", NoIndex, "00.00.00", 10560, 600, 1575, 495, Blue, Clock, Border),
    label("lblnome1", NoIndex, "Label3", 1560, 6840, 840, 360, NoColour, Plain, AutoSize | SystemText),
    label("lblpunti", NoIndex, "Label3", 8760, 0, 1095, 375, Green, Heading),
    label("lblnome", NoIndex, "Label3", 2040, 0, 1575, 495, Green, Heading),
    label("tempo", NoIndex, "Tempo restante", 9960, 0, 2295, 375, Blue, Heading),
    label("Label2", NoIndex, "Il record è di", 120, 0, 2055, 495, Green, Heading),
    label("Label3", NoIndex, "con punti", 7080, 0, 1215, 375, Green, Heading),
    label("Label6", 1, "Risposte errate", 0, 3600, 1965, 420, Red, Plain, Border | Centred | AutoSize),
    line("Line7", 2160, 3200, 2160, 6600, 5),

    whiteKey(1, 1),
    {"Command1", NoIndex, Kind::Button, 8880, 5280, 1452, 1332, Cyan, BoldDefault, "Nuovo suono", None, 0, 0,
     Picture::ClefButton, Picture::ClefButtonDisabled, Picture::EarIcon, "Per ascoltare un nuovo suono cliccami."},
    whiteKey(2, 2), whiteKey(3, 3), whiteKey(4, 4), whiteKey(5, 5), whiteKey(6, 6), whiteKey(7, 7),
    blackKey(1, 2640, 350, 8), blackKey(2, 3240, 360, 9), blackKey(3, 4440, 360, 10), blackKey(4, 5040, 360, 11),
    whiteKey(8, 12),
    {"Picture1", NoIndex, Kind::PictureBox, 480, 1200, 645, 1035, NoColour, Default, {}, None, 13, 0,
     Picture::ClefTile},
    {"Picture2", NoIndex, Kind::PictureBox, 360, 600, 10100, 2976, LightCyan, Default, {}, None, 14, 0},
    whiteKey(9, 26), whiteKey(10, 27), whiteKey(11, 28),
    blackKey(5, 5640, 360, 29), blackKey(6, 6840, 360, 30), blackKey(7, 7440, 360, 31),
    {"Command4", NoIndex, Kind::Button, 600, 5280, 1452, 1332, Pink, Default, "Riascolto la nota", None, 33, 0,
     Picture::EarIcon},
    // Right of the score and New sound, clear of the score however it grows.
    {MicrophoneMeter, NoIndex, Kind::Meter, 11640, 4200, 300, 2412, DarkGreen, Default, {}, Border | Hidden, NoTab, 0},
});

constexpr auto StaffElements = std::to_array<Element>({
    line("Line4", 720, 480, 9240, 480, 1),
    line("Line3", 720, 840, 9240, 840, 1),
    head(8, 5880, 876, 492), head(7, 5280, 1068, 492), head(6, 4680, 1236, 492), head(5, 4080, 1428, 492),
    head(4, 3480, 1596, 492), head(3, 2880, 1800, 492), head(2, 2280, 2040, 504), head(1, 1680, 2160, 456),
    line("Line6", 1584, 2280, 2224, 2280, 4, Hidden),
    line("Line2", 720, 1200, 9240, 1200, 1),
    line("Line1", 720, 1560, 9240, 1560, 1),
    line("Line5", 720, 1920, 9240, 1920, 1),
    line("Line10", 720, 480, 720, 1920, 1),
    line("Line9", 9240, 480, 9240, 1920, 1),
});

}  // namespace

std::span<const Element> windowElements() { return WindowElements; }
std::span<const Element> staffElements() { return StaffElements; }

std::string keyOf(std::string_view name, int index) {
    return index == NoIndex ? std::string(name) : std::string(name) + "(" + std::to_string(index) + ")";
}

const Element& find(std::string_view name, int index) {
    for (auto table : {windowElements(), staffElements()}) {
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&](const Element& e) { return e.name == name && e.index == index; });
        if (found != table.end()) return *found;
    }
    throw std::out_of_range("no such element");
}

std::string_view labelElement(quintavo::Label label) {
    switch (label) {
        case quintavo::Label::lblnome: return "lblnome";
        case quintavo::Label::lblpunti: return "lblpunti";
        case quintavo::Label::lblnome1: return "lblnome1";
        case quintavo::Label::lblconto: return "lblconto";
        case quintavo::Label::lblScore: return "lblScore";
        case quintavo::Label::lblScore1: return "lblScore1";
    }
    throw std::out_of_range("no such label");
}

Rect pixelRect(const Element& e) {
    if (e.kind != Kind::Line) return {px(e.left), px(e.top), px(e.width), px(e.height)};
    const int x1 = px(e.left), y1 = px(e.top), x2 = px(e.width), y2 = px(e.height);
    const int before = (e.lineWidth - 1) / 2;
    if (y1 == y2) return {std::min(x1, x2), y1 - before, std::abs(x2 - x1) + 1, e.lineWidth};
    return {x1 - before, std::min(y1, y2), e.lineWidth, std::abs(y2 - y1) + 1};
}

namespace {

// The left edge of the nearest element stacked above the label, level with
// it and to its right; INT_MAX when there is none.
int roomToTheRight(const Element& label, const Rect& designed) {
    const auto table = windowElements();
    const auto self = std::find_if(table.begin(), table.end(), [&](const Element& e) { return &e == &label; });
    int room = INT_MAX;
    for (auto it = self == table.end() ? self : self + 1; it != table.end(); ++it) {
        if (it->flags & Hidden) continue;
        const Rect r = pixelRect(*it);
        const bool level = r.y < designed.y + designed.height && r.y + r.height > designed.y;
        if (level && r.x >= designed.right()) room = std::min(room, r.x);
    }
    return room;
}

}  // namespace

Rect grownRect(const Element& label, int captionWidth, int designedWidth) {
    const Rect designed = pixelRect(label);
    if (!(label.flags & AutoSize)) return designed;
    Rect grown{designed.x, designed.y, designed.width + std::max(0, captionWidth - designedWidth), designed.height};
    if (const int room = roomToTheRight(label, designed); grown.right() > room) grown.x = std::max(room - grown.width, 0);
    return grown;
}

double smallestTouchScale() {
    int smallest = INT_MAX;
    for (const Element& key : WindowElements) {
        if (key.name != "Command2") continue;
        const Rect r = pixelRect(key);
        int across = r.width;
        for (const Element& next : WindowElements)
            if (next.name == "Command2" && next.left > key.left) across = std::min(across, pixelRect(next).x - r.x);
        smallest = std::min({smallest, across, r.height});
    }
    return double(SmallestTouchTarget) / smallest;
}

}  // namespace layout
