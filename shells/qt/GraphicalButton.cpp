#include "shells/qt/GraphicalButton.h"

#include <algorithm>
#include <QPainter>
#include <QTimer>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

GraphicalButton::GraphicalButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

void GraphicalButton::setFace(const QColor& colour) {
    face_ = colour;
    update();
}

void GraphicalButton::setPictures(const QPixmap& picture, const QPixmap& disabledPicture) {
    picture_ = picture;
    disabledPicture_ = disabledPicture;
    update();
}

void GraphicalButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool sunken = isDown() || isChecked();
    const QRect frame = rect();
    painter.fillRect(frame, face_);
    qDrawWinButton(&painter, frame, palette(), sunken, nullptr);

    const QPixmap& picture = (!isEnabled() && !disabledPicture_.isNull()) ? disabledPicture_ : picture_;
    const QSize pictureSize = picture.isNull() ? QSize() : picture.deviceIndependentSize().toSize();
    const QFontMetrics metrics(font());
    const bool hasCaption = !text().isEmpty();
    const int captionHeight = hasCaption ? metrics.height() : 0;
    const int gap = (hasCaption && !picture.isNull()) ? 2 : 0;
    const int shift = sunken ? 1 : 0;
    // The caption sits at the bottom; the picture is centred in the space above it.
    const int captionTop = height() - captionHeight - 4 + shift;
    const int room = (hasCaption ? captionTop - gap : height()) - shift;
    if (!picture.isNull()) {
        const int y = std::max(2, (room - pictureSize.height()) / 2) + shift;
        painter.drawPixmap((width() - pictureSize.width()) / 2 + shift, y, picture);
    }
    if (hasCaption) {
        const QRect captionRect(shift, captionTop, width(), captionHeight);
        if (isEnabled()) {
            painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        } else {
            // Engraved, as a disabled caption looks on a raised face.
            painter.setPen(palette().color(QPalette::Light));
            painter.drawText(captionRect.translated(1, 1), Qt::AlignHCenter | Qt::AlignTop, text());
            painter.setPen(palette().color(QPalette::Dark));
        }
        painter.drawText(captionRect, Qt::AlignHCenter | Qt::AlignTop, text());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(4, 4, -4, -4);
        option.backgroundColor = face_;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void GraphicalButton::showPressed(int milliseconds) {
    setDown(true);
    QTimer::singleShot(milliseconds, this, [this] { setDown(false); });
}
