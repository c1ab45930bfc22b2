#pragma once
// A command button in graphical style: a raised face in its own colour,
// with an optional picture centred above the caption, and another picture
// shown while the button is disabled.
#include <QPixmap>
#include <QPushButton>

class GraphicalButton : public QPushButton {
    Q_OBJECT
public:
    explicit GraphicalButton(QWidget* parent);

    void setFace(const QColor& colour);
    QColor face() const { return face_; }
    void setPictures(const QPixmap& picture, const QPixmap& disabledPicture);
    // Shown pressed for a while, as a click shows it, and then as it was.
    void showPressed(int milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor face_ = Qt::white;
    QPixmap picture_;
    QPixmap disabledPicture_;
};
