// How small the window may be shown for its white keys to stay big enough
// to touch, from the keys' own places.
#include <gtest/gtest.h>

#include <algorithm>

#include "window/Layout.h"

namespace {

// The narrowest a white key shows across, and the lowest, at this scale:
// each key is covered from the next one's left edge on.
double smallestKeyAt(double scale) {
    double smallest = 1e9;
    for (int n = 1; n <= 11; ++n) {
        const layout::Rect key = layout::pixelRect(layout::find("Command2", n));
        const int across = n < 11 ? layout::pixelRect(layout::find("Command2", n + 1)).x - key.x : key.width;
        smallest = std::min({smallest, across * scale, key.height * scale});
    }
    return smallest;
}

TEST(TouchScale, AtTheSmallestScaleEveryWhiteKeyIsJustBigEnoughToTouch) {
    const double scale = layout::smallestTouchScale();
    EXPECT_NEAR(smallestKeyAt(scale), layout::SmallestTouchTarget, 1e-9);
    EXPECT_LT(smallestKeyAt(scale * 0.99), layout::SmallestTouchTarget);
    // Keys overlap: the bare width of a key would let the keyboard shrink further.
    EXPECT_GT(scale, double(layout::SmallestTouchTarget) / layout::pixelRect(layout::find("Command2", 1)).width);
}

}  // namespace
