#pragma once
// The window's six pictures, drawn from their SVG sources at their pixel
// size and sharp on high-density screens.
#include <QCursor>
#include <QPixmap>

namespace pictures {

enum class Picture { WindowIcon, NotesCursor, EarIcon, ClefTile, ClefButton, ClefButtonDisabled };

QSize size(Picture picture);
QPixmap pixmap(Picture picture, qreal devicePixelRatio = 1.0);
QCursor cursor(Picture picture, qreal devicePixelRatio = 1.0);

}  // namespace pictures
