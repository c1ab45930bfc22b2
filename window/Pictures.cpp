#include "Pictures.h"

#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

// The pictures live in a static library, whose resources must be registered by hand.
static void registerPictures() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)registered;
}

namespace pictures {
namespace {

struct Source {
    const char* file;
    QSize size;
    QPoint hotSpot;  // for the two pointers
};

Source source(Picture picture) {
    switch (picture) {
        case Picture::WindowIcon: return {":/pictures/WindowIcon.svg", {32, 32}, {}};
        case Picture::NotesCursor: return {":/pictures/NotesCursor.svg", {32, 32}, {10, 2}};
        case Picture::EarIcon: return {":/pictures/EarIcon.svg", {32, 32}, {5, 2}};
        case Picture::ClefTile: return {":/pictures/ClefTile.svg", {39, 65}, {}};
        case Picture::ClefButton: return {":/pictures/ClefButton.svg", {50, 80}, {}};
        case Picture::ClefButtonDisabled: return {":/pictures/ClefButtonDisabled.svg", {50, 80}, {}};
    }
    return {};
}

}  // namespace

QSize size(Picture picture) { return source(picture).size; }

QPixmap pixmap(Picture picture, qreal devicePixelRatio) {
    registerPictures();
    const Source s = source(picture);
    QImage image(s.size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QString::fromLatin1(s.file));
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(image);
}

QCursor cursor(Picture picture, qreal devicePixelRatio) {
    const QPoint hot = source(picture).hotSpot;
    return QCursor(pixmap(picture, devicePixelRatio), hot.x(), hot.y());
}

}  // namespace pictures
