#pragma once
// Where the keyboard's focus goes, as decisions every shell reads: which
// elements take it at all, how the arrow keys walk the keyboard, and which
// control gets it back once a box has closed.
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "window/Events.h"
#include "window/Layout.h"

namespace focus {

struct Control {
    std::string_view element;
    int index = layout::NoIndex;
    bool operator==(const Control&) const = default;
};

// Whether an element is a Tab stop: it has a place in the designed Tab
// order and is in the accessible tree, so that no stop goes unnamed. The
// others keep their places in the order, out of it.
bool takesFocus(const layout::Element& element);

// The Tab stops in the designed Tab order.
std::span<const Control> tabStops();

// The keys from the lowest pitch up, white and black alike, as they stand
// on the keyboard from left to right.
std::span<const Control> keysByPitch();

// The key `step` places up (+1, Right) or down (-1, Left) from `from` in
// pitch order, passing over the keys `usable` refuses (a disabled one);
// none past either end, or when `from` is no key.
std::optional<Control> nextKey(const Control& from, int step, const std::function<bool(const Control&)>& usable);

// The control that gets the focus once a box that an operation opened has
// closed and the operation is done: after a right answer (the one box a key
// opens) New sound, as the child wants the next note; after any other box
// the control that had the focus before it. Never one that `usable` refuses:
// then New sound, Replay, or the first usable Tab stop.
Control afterBox(events::Operation operation, std::optional<Control> had,
                 const std::function<bool(const Control&)>& usable);

}  // namespace focus
