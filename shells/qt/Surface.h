#pragma once
// The window's own drawing surface. What is painted on it is kept as a list
// of pictures and their places, drawn again on every repaint, so it comes
// back unchanged after the window is covered, minimised or restored, and
// costs no more memory than the pictures themselves.
#include <QPixmap>
#include <QWidget>
#include <vector>

class Surface : public QWidget {
    Q_OBJECT
public:
    explicit Surface(QSize size, QWidget* parent);
    void paintPicture(const QPixmap& picture, QPoint topLeft);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Painted {
        QPixmap picture;
        QRect place;
    };
    std::vector<Painted> painted_;  // in the order painted: later ones lie over earlier ones
};
