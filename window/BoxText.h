#pragma once
// A box's text too long for the screen keeps its first and last characters
// around "…", as many as leave the box within the screen. Each shell
// measures its own boxes; the rule is the same on every desktop.
#include <cstddef>
#include <functional>

namespace boxtext {

// Of `kept` characters, how many come from the text's start (the odd one)
// and how many from its end.
struct Kept {
    std::size_t head, tail;
};
constexpr Kept keptOf(std::size_t kept) { return {(kept + 1) / 2, kept / 2}; }

// The most of a text's `characters` that may be kept, where `fits(kept)`
// tells whether the text shortened to `kept` fits: by halving, none at worst.
inline std::size_t mostThatFit(std::size_t characters, const std::function<bool(std::size_t kept)>& fits) {
    std::size_t fitting = 0, tooMany = characters + 1;
    while (tooMany - fitting > 1) {
        const std::size_t kept = (fitting + tooMany) / 2;
        (fits(kept) ? fitting : tooMany) = kept;
    }
    return fitting;
}

}  // namespace boxtext
