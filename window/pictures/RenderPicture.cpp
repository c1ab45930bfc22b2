// Renders one of the window's SVG pictures into a PNG, at its own pixel size
// times SCALE, or at SIZE x SIZE for the desktop's icon theme. Run at build
// time, so that the program itself needs no SVG renderer.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE.svg SCALE|SIZExSIZE OUTPUT.png\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) return 1;
    const QString sizeArg = QString::fromLocal8Bit(argv[2]);
    QSize size;
    if (const QStringList sides = sizeArg.split('x'); sides.size() == 2)
        size = QSize(sides[0].toInt(), sides[1].toInt());
    else
        size = renderer.defaultSize() * sizeArg.toInt();
    if (size.isEmpty()) return 1;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
