#include "shells/qt/DigitText.h"

#include <QFontMetricsF>
#include <QPainter>

bool DigitText::suits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || c == u':' || c == u'.')) return false;
    return true;
}

const DigitText::Character& DigitText::character(QChar c) {
    auto [it, added] = laidOut_.try_emplace(c.unicode());
    if (added) {
        it->second.text.setText(QString(c));
        it->second.text.setTextFormat(Qt::PlainText);
        it->second.text.prepare(QTransform(), font_);
        it->second.advance = QFontMetricsF(font_).horizontalAdvance(c);
    }
    return it->second;
}

void DigitText::draw(QPainter& painter, const QRectF& area, Qt::Alignment alignment, const QString& text,
                     const QFont& font) {
    if (font != font_) {
        font_ = font;
        laidOut_.clear();
    }
    qreal width = 0;
    for (QChar c : text) width += character(c).advance;
    qreal x = area.left();
    if (alignment & Qt::AlignHCenter) x += (area.width() - width) / 2;
    painter.setFont(font_);
    for (QChar c : text) {
        const Character& laid = character(c);
        painter.drawStaticText(QPointF(x, area.top()), laid.text);
        x += laid.advance;
    }
}
