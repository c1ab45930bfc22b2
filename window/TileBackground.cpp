#include "TileBackground.h"

#include <cstdint>

std::vector<QPoint> tilePositions(QSize windowOuterTwips, QSize pictureBoxOuterTwips) {
    std::vector<QPoint> corners;
    const auto W = static_cast<std::int16_t>(windowOuterTwips.width());
    const auto SW = static_cast<std::int16_t>(pictureBoxOuterTwips.width());
    if (SW <= 0 || pictureBoxOuterTwips.height() <= 0) return corners;
    // Every corner fits 16 bits; the counters are wider so the last step cannot overflow.
    for (std::int32_t x = 1; x <= W; x += SW) {
        const auto H = static_cast<std::int16_t>(windowOuterTwips.height());
        const auto SH = static_cast<std::int16_t>(pictureBoxOuterTwips.height());
        for (std::int32_t y = 1; y <= H; y += SH) corners.emplace_back(x, y);
    }
    return corners;
}
