#pragma once
// Papering the window with the clef tile. The step is the outer size of the
// picture box that holds the tile, border included, so strips of the
// window colour stay between the tiles; the loops run to the window's outer
// size and use 16-bit counters, as they always have.
#include <vector>

namespace layout {

struct Twips {
    int x = 0, y = 0;  // a place, or a width and a height
    bool operator==(const Twips&) const = default;
};

// Top-left corners of the tiles, in twips, column by column from the left.
std::vector<Twips> tilePositions(Twips windowOuter, Twips pictureBoxOuter);

}  // namespace layout
