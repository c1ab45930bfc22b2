#pragma once
// Papering the window with the clef tile. The step is the outer size of the
// picture box that holds the tile, border included, so strips of the
// window colour stay between the tiles; the loops run to the window's outer
// size and use 16-bit counters, as they always have.
#include <QPoint>
#include <QSize>
#include <vector>

// Top-left corners of the tiles, in twips, column by column from the left.
std::vector<QPoint> tilePositions(QSize windowOuterTwips, QSize pictureBoxOuterTwips);
