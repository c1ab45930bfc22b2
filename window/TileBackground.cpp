#include "window/TileBackground.h"

#include <cstdint>

namespace layout {

std::vector<Twips> tilePositions(Twips windowOuter, Twips pictureBoxOuter) {
    std::vector<Twips> corners;
    const auto W = static_cast<std::int16_t>(windowOuter.x);
    const auto SW = static_cast<std::int16_t>(pictureBoxOuter.x);
    if (SW <= 0 || pictureBoxOuter.y <= 0) return corners;
    // Every corner fits 16 bits; the counters are wider so the last step cannot overflow.
    for (std::int32_t x = 1; x <= W; x += SW) {
        const auto H = static_cast<std::int16_t>(windowOuter.y);
        const auto SH = static_cast<std::int16_t>(pictureBoxOuter.y);
        for (std::int32_t y = 1; y <= H; y += SH) corners.push_back({x, y});
    }
    return corners;
}

}  // namespace layout
