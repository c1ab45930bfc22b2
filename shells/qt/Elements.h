#pragma once
// The simple kinds of window element: labels, lines and oval note heads.
#include <QFrame>
#include <QLabel>
#include <QWidget>

#include "shells/qt/DigitText.h"
#include "window/Layout.h"

// A label that can follow its caption's size as the layout's rule for
// labels sized to their text says: so a counter keeps its shape from "0" to
// "32767", a player's name is shown whole on one line, and the count of
// wrong answers never slides under the keyboard.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    CaptionLabel(const layout::Element& element, QWidget* parent);
    void setCaption(const QString& caption);

signals:
    void captionChanged(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place(const QRect& geometry);

    const layout::Element& element_;
    int designedAdvance_;
    DigitText digits_;
};

// A solid horizontal or vertical line, drawn centred on its geometric line.
class LineElement : public QWidget {
    Q_OBJECT
public:
    LineElement(const layout::Element& element, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A note head: a black oval with a thin outline.
class OvalElement : public QWidget {
    Q_OBJECT
public:
    OvalElement(const layout::Element& element, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A level meter: a sunken box that fills from its bottom in its colour.
class MeterElement : public QFrame {
    Q_OBJECT
public:
    MeterElement(const layout::Element& element, QWidget* parent);
    void setLevel(double level);  // 0 to 1
    double level() const { return level_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    double level_ = 0;
};

// A picture box that is a Tab stop: it shows the focus, as the keys do.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Where an element stands inside its container, in pixels.
QRect pixelGeometry(const layout::Element& element);
QRect toQRect(const layout::Rect& rect);
QColor toQColor(const layout::Rgb& colour);
