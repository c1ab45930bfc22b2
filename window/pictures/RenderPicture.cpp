// Renders one of the window's SVG pictures into a PNG, at its own pixel size
// times SCALE, or at SIZE x SIZE for the desktop's icon theme; or, given
// "ico", into a Windows icon file holding it at the sizes Windows shows.
// Run at build time, so that the program itself needs no SVG renderer.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <iterator>

namespace {

QImage rendered(QSvgRenderer& renderer, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

void putLE(QByteArray& bytes, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An icon file whose images are PNGs, as Windows reads them.
bool writeIcon(QSvgRenderer& renderer, const QString& path) {
    const int sides[] = {16, 20, 24, 32, 40, 48, 64, 256};
    const int count = static_cast<int>(std::size(sides));
    QByteArray header, images;
    putLE(header, 0, 2);
    putLE(header, 1, 2);  // an icon, not a cursor
    putLE(header, static_cast<quint32>(count), 2);
    for (int side : sides) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!rendered(renderer, {side, side}).save(&buffer, "PNG")) return false;
        header.append(static_cast<char>(side == 256 ? 0 : side));
        header.append(static_cast<char>(side == 256 ? 0 : side));
        putLE(header, 0, 2);   // no palette, reserved
        putLE(header, 1, 2);   // planes
        putLE(header, 32, 2);  // bits per pixel
        putLE(header, static_cast<quint32>(png.size()), 4);
        putLE(header, static_cast<quint32>(6 + 16 * count + images.size()), 4);
        images += png;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header + images) == header.size() + images.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE.svg SCALE|SIZExSIZE|ico OUTPUT\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) return 1;
    const QString sizeArg = QString::fromLocal8Bit(argv[2]);
    if (sizeArg == QLatin1String("ico")) return writeIcon(renderer, QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    QSize size;
    if (const QStringList sides = sizeArg.split('x'); sides.size() == 2)
        size = QSize(sides[0].toInt(), sides[1].toInt());
    else
        size = renderer.defaultSize() * sizeArg.toInt();
    if (size.isEmpty()) return 1;
    return rendered(renderer, size).save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
