#pragma once
// The window's pictures as Qt shows them, read from their renderings built
// into the program, sharp at any screen density.
#include <QCursor>
#include <QPixmap>

#include "window/Pictures.h"

namespace pictures {

QSize size(Picture picture);
QPixmap pixmap(Picture picture, qreal devicePixelRatio = 1.0);
QCursor cursor(Picture picture, qreal devicePixelRatio = 1.0);

}  // namespace pictures
