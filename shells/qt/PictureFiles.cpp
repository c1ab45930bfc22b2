#include "shells/qt/PictureFiles.h"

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

QSize size(Picture picture) { return {info(picture).width, info(picture).height}; }

QPixmap pixmap(Picture picture, qreal devicePixelRatio) {
    registerPictures();
    const PictureInfo s = info(picture);
    // Read as the PNG it is: Qt would otherwise load every image format
    // plugin it has, and the SVG renderer with them, to ask each if it knows
    // the file.
    QImageReader reader(QStringLiteral(":/pictures/%1@%2x.png")
                            .arg(QLatin1String(s.name.data(), static_cast<qsizetype>(s.name.size())))
                            .arg(renderingFor(devicePixelRatio)),
                        "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // A rendering finer than the density is brought down smoothly, which
    // keeps the edges as sharp as a rendering at that very size.
    const QSize wanted = size(picture) * devicePixelRatio;
    if (image.size() != wanted) image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(image));
}

QCursor cursor(Picture picture, qreal devicePixelRatio) {
    const PictureInfo s = info(picture);
    return QCursor(pixmap(picture, devicePixelRatio), s.hotX, s.hotY);
}

}  // namespace pictures
