#pragma once
// Draws a caption made only of digits and the clock's separators as a label
// would, from characters laid out once. The clock is redrawn every second
// for a quarter of an hour: laying its text out anew each time was the
// largest part of what a tick cost. Any other text is the toolkit's to draw.
#include <QFont>
#include <QStaticText>
#include <QString>
#include <map>

class QPainter;
class QRectF;

class DigitText {
public:
    static bool suits(const QString& text);

    // In the painter's pen; aligned left or centred, at the top.
    void draw(QPainter& painter, const QRectF& area, Qt::Alignment alignment, const QString& text, const QFont& font);

private:
    struct Character {
        QStaticText text;
        qreal advance = 0;
    };
    const Character& character(QChar c);

    QFont font_;
    std::map<char16_t, Character> laidOut_;
};
