#include "Pictures.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>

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
    const char* name;
    QSize size;
    QPoint hotSpot;  // for the two pointers
};

Source source(Picture picture) {
    switch (picture) {
        case Picture::WindowIcon: return {"WindowIcon", {32, 32}, {}};
        case Picture::NotesCursor: return {"NotesCursor", {32, 32}, {10, 2}};
        case Picture::EarIcon: return {"EarIcon", {32, 32}, {5, 2}};
        case Picture::ClefTile: return {"ClefTile", {39, 65}, {}};
        case Picture::ClefButton: return {"ClefButton", {50, 80}, {}};
        case Picture::ClefButtonDisabled: return {"ClefButtonDisabled", {50, 80}, {}};
    }
    return {};
}

// Each picture is rendered at build time at one, two and three times its size.
constexpr int RenderedScales = 3;

}  // namespace

QSize size(Picture picture) { return source(picture).size; }

QPixmap pixmap(Picture picture, qreal devicePixelRatio) {
    registerPictures();
    const Source s = source(picture);
    // A whole density has its own rendering; any other is brought down
    // smoothly from the finest, which keeps the edges as sharp as a rendering
    // at that very size.
    const bool whole = devicePixelRatio == std::round(devicePixelRatio) && devicePixelRatio <= RenderedScales;
    const int scale = whole ? std::max(1, static_cast<int>(devicePixelRatio)) : RenderedScales;
    // Read as the PNG it is: Qt would otherwise load every image format
    // plugin it has, and the SVG renderer with them, to ask each if it knows
    // the file.
    QImageReader reader(QStringLiteral(":/pictures/%1@%2x.png").arg(QLatin1String(s.name)).arg(scale), "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    const QSize wanted = s.size * devicePixelRatio;
    if (image.size() != wanted) image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(image));
}

QCursor cursor(Picture picture, qreal devicePixelRatio) {
    const QPoint hot = source(picture).hotSpot;
    return QCursor(pixmap(picture, devicePixelRatio), hot.x(), hot.y());
}

}  // namespace pictures
