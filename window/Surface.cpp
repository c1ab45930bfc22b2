#include "Surface.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

Surface::Surface(QSize size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const qreal ratio = qApp->devicePixelRatio();
    painted_ = QPixmap(size * ratio);
    painted_.setDevicePixelRatio(ratio);
    painted_.fill(palette().color(QPalette::Window));
}

void Surface::paintPicture(const QPixmap& picture, QPoint topLeft) {
    QPainter painter(&painted_);
    painter.drawPixmap(topLeft, picture);
    update();
}

void Surface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawPixmap(event->rect(), painted_, QRectF(event->rect().topLeft() * painted_.devicePixelRatio(),
                                                      event->rect().size() * painted_.devicePixelRatio()));
}
