#pragma once
// The simple kinds of window element: labels, lines and oval note heads.
#include <QLabel>
#include <QWidget>

#include "Layout.h"

// A label that can follow its caption's size, keeping its left and top.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    CaptionLabel(const layout::Element& element, QWidget* parent);
    void setCaption(const QString& caption);

signals:
    void captionChanged(const QString& caption);

private:
    bool autoSize_;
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
