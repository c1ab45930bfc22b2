/*
 * Flattens the layout's two tables into one list and maps each element's key to its place there; a
 * lookup by window walks the list instead. An unknown key throws std::out_of_range.
 */
#include "shells/win32/Elements.h"

using layout::keyOf;

Elements::Elements() {
    for (auto [table, staff] : {std::pair{layout::windowElements(), false}, std::pair{layout::staffElements(), true}})
        for (const layout::Element& e : table) {
            ShownElement shown;
            shown.element = &e;
            shown.staff = staff;
            shown.caption = std::string(e.caption);
            shown.visible = !(e.flags & layout::Hidden);
            shown.face = e.colour;
            shown.rect = layout::pixelRect(e);
            // Taken before the push, the size is this element's place; unlike a pointer, it stays
            // good when the vector grows.
            byKey_[keyOf(e.name, e.index)] = all_.size();
            all_.push_back(std::move(shown));
        }
}

Elements::~Elements() = default;

ShownElement& Elements::at(std::string_view name, int index) { return all_.at(byKey_.at(keyOf(name, index))); }

const ShownElement& Elements::at(std::string_view name, int index) const {
    return all_.at(byKey_.at(keyOf(name, index)));
}

ShownElement* Elements::of(HWND hwnd) { return const_cast<ShownElement*>(static_cast<const Elements*>(this)->of(hwnd)); }

const ShownElement* Elements::of(HWND hwnd) const {
    // Elements without a window hold a null handle, so null would match the first of them.
    if (!hwnd) return nullptr;
    for (const ShownElement& shown : all_)
        if (shown.hwnd == hwnd) return &shown;
    return nullptr;
}

RECT deviceRect(const ShownElement& shown, const Density& density) {
    layout::Rect r = shown.rect;
    // Added before scaling, so the border grows with the density too.
    if (shown.staff) r.x += layout::PictureBoxBorder, r.y += layout::PictureBoxBorder;
    return density.device(r);
}
