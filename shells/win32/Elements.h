#pragma once
// The window's elements as the Win32 window keeps them: each element of
// the layout's tables with the state the game last gave it and its own
// window, if it has one; and the screen's density, which turns the
// layout's logical pixels into the device's.
#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/Layout.h"

// The layout's logical pixels (96 to the inch) at a screen's density.
struct Density {
    int dpi = 96;
    int device(int logical) const { return MulDiv(logical, dpi, 96); }
    RECT device(const layout::Rect& r) const {
        return {device(r.x), device(r.y), device(r.x + r.width), device(r.y + r.height)};
    }
};

// An element as the window shows it now.
struct ShownElement {
    const layout::Element* element = nullptr;
    bool staff = false;  // inside Picture2
    HWND hwnd = nullptr;  // none: the window draws it on its surface
    std::string caption;
    // What a screen reader's client reads as its description, at each query.
    std::shared_ptr<std::wstring> description = std::make_shared<std::wstring>();
    // A meter's level from 0 to 1, and its value as a client reads it ("42%").
    double level = 0;
    std::shared_ptr<std::wstring> value = std::make_shared<std::wstring>();
    bool enabled = true, visible = true;
    std::optional<layout::Rgb> face;
    layout::Rect rect;      // logical pixels, in its container
    int designedWidth = 0;  // of the designed caption, logical pixels
};

// Where an element stands in device pixels: in the client area, or for the
// staff's elements inside Picture2.
RECT deviceRect(const ShownElement& shown, const Density& density);

// Every element of the window's table, then the staff's, from the bottom
// of the stack up, as the layout designed them.
class Elements {
public:
    Elements();
    ~Elements();
    Elements(const Elements&) = delete;
    Elements& operator=(const Elements&) = delete;

    ShownElement& at(std::string_view name, int index = layout::NoIndex);
    const ShownElement& at(std::string_view name, int index = layout::NoIndex) const;
    ShownElement& at(const layout::Element& e) { return at(e.name, e.index); }
    const ShownElement& at(const layout::Element& e) const { return at(e.name, e.index); }
    // The element whose window this is; none for any other window.
    ShownElement* of(HWND hwnd);
    const ShownElement* of(HWND hwnd) const;
    // Its place in the list, which numbers its window and its tooltip.
    std::size_t placeOf(const ShownElement& shown) const { return static_cast<std::size_t>(&shown - all_.data()); }

    std::vector<ShownElement>& all() { return all_; }
    const std::vector<ShownElement>& all() const { return all_; }

private:
    std::vector<ShownElement> all_;
    std::map<std::string, std::size_t> byKey_;
};
