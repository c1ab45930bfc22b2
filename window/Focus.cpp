#include "window/Focus.h"

#include <algorithm>
#include <vector>

#include "window/AccessibleNames.h"

namespace focus {
namespace {

constexpr Control NewSound{"Command1"}, Replay{"Command4"};

bool isKey(const layout::Element& e) { return e.name == "Command2" || e.name == "Command3"; }

}  // namespace

bool takesFocus(const layout::Element& element) {
    return element.tabIndex != layout::NoTab && accessible::inTree(element);
}

std::span<const Control> tabStops() {
    static const std::vector<Control> stops = [] {
        std::vector<const layout::Element*> found;
        for (const layout::Element& e : layout::windowElements())
            if (takesFocus(e)) found.push_back(&e);
        std::stable_sort(found.begin(), found.end(),
                         [](const layout::Element* a, const layout::Element* b) { return a->tabIndex < b->tabIndex; });
        std::vector<Control> ordered;
        for (const layout::Element* e : found) ordered.push_back({e->name, e->index});
        return ordered;
    }();
    return stops;
}

std::span<const Control> keysByPitch() {
    static const std::vector<Control> keys = [] {
        std::vector<const layout::Element*> found;
        for (const layout::Element& e : layout::windowElements())
            if (isKey(e)) found.push_back(&e);
        // A black key stands over the gap between the two white keys of its pitches.
        std::stable_sort(found.begin(), found.end(), [](const layout::Element* a, const layout::Element* b) {
            return 2 * a->left + a->width < 2 * b->left + b->width;
        });
        std::vector<Control> ordered;
        for (const layout::Element* e : found) ordered.push_back({e->name, e->index});
        return ordered;
    }();
    return keys;
}

std::optional<Control> nextKey(const Control& from, int step, const std::function<bool(const Control&)>& usable) {
    const std::span<const Control> keys = keysByPitch();
    const auto at = std::find(keys.begin(), keys.end(), from);
    if (at == keys.end() || step == 0) return std::nullopt;
    for (auto i = at - keys.begin() + step; i >= 0 && i < static_cast<std::ptrdiff_t>(keys.size()); i += step)
        if (usable(keys[static_cast<std::size_t>(i)])) return keys[static_cast<std::size_t>(i)];
    return std::nullopt;
}

Control afterBox(events::Operation operation, std::optional<Control> had,
                 const std::function<bool(const Control&)>& usable) {
    std::vector<Control> wanted;
    if (operation == events::Operation::KeyClicked) wanted.push_back(NewSound);
    if (had) wanted.push_back(*had);
    wanted.push_back(NewSound);
    wanted.push_back(Replay);
    for (const Control& c : wanted)
        if (usable(c)) return c;
    for (const Control& c : tabStops())
        if (usable(c)) return c;
    return NewSound;
}

}  // namespace focus
