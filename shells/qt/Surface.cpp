#include "shells/qt/Surface.h"

#include <QPaintEvent>
#include <QPainter>

Surface::Surface(QSize size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::paintPicture(const QPixmap& picture, QPoint topLeft) {
    const QRect place(topLeft, picture.deviceIndependentSize().toSize());
    // An opaque picture hides whatever it covers whole: forget that, so that
    // painting the same places again does not make the list grow.
    if (!picture.hasAlphaChannel())
        std::erase_if(painted_, [&](const Painted& p) { return place.contains(p.place); });
    painted_.push_back({picture, place});
    update(place);
}

void Surface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    for (const Painted& p : painted_)
        if (event->region().intersects(p.place)) painter.drawPixmap(p.place.topLeft(), p.picture);
}
