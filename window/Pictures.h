#pragma once
// The window's six pictures at their pixel size, sharp on high-density
// screens: drawn in SVG, rendered to PNG when the program is built.
#include <QCursor>
#include <QPixmap>

namespace pictures {

enum class Picture { WindowIcon, NotesCursor, EarIcon, ClefTile, ClefButton, ClefButtonDisabled };

QSize size(Picture picture);
QPixmap pixmap(Picture picture, qreal devicePixelRatio = 1.0);
QCursor cursor(Picture picture, qreal devicePixelRatio = 1.0);

}  // namespace pictures
