#pragma once
// The simple kinds of window element: labels, lines and oval note heads.
#include <QLabel>
#include <QWidget>

#include "DigitText.h"
#include "Layout.h"

// A label that can follow its caption's size, keeping its left and top.
// Sized to its text, it has its designed size while its caption is no wider
// than the designed one, and grows to the right by however much wider a
// caption is; its height stays. So a counter keeps its shape from "0" to
// "32767", and a player's name is shown whole on one line. Only where the
// grown label would slide under an element stacked above it (the count of
// wrong answers under the keyboard, from four digits on) does it grow to the
// left instead, so that it is never covered.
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
    int roomToTheRight() const;

    bool autoSize_;
    QRect designed_;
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

// Where an element stands inside its container, in pixels.
QRect pixelGeometry(const layout::Element& element);
